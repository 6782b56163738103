#pragma once
#include <optional>
#include <string>

namespace engine {

// Damaged player files are never overwritten or deleted: they are moved (or copied) to a name of
// their own beside the original, "<path>.unreadable-<UTC time>-<pid>-<n>", which never replaces an
// existing file. Both return the new name, or nullopt with the reason in `error`.
std::optional<std::string> moveAside(const std::string& path, std::string& error);
std::optional<std::string> copyAside(const std::string& path, std::string& error);

}  // namespace engine
