#pragma once
#include <string>

namespace engine {

// Whether the SQLite write-ahead log at `path` is whole: missing, empty, or a valid header
// followed only by frames whose checksums hold, the last of them ending a transaction. Anything
// else (cut short, changed bytes, frames after the last commit) is damage, described in `why`.
bool walIsWhole(const std::string& path, std::string& why);

}  // namespace engine
