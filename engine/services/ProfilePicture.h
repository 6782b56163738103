#pragma once
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace engine::services {

// The initials of a display name as the picture shows them: the first letter or digit of each of
// the first two words, in capitals ("Ada Lovelace" -> "AL", "you" -> "Y"); "?" when there is none.
std::string profileInitials(const std::string& name);

// The local service's avatar: the initials in white on a coloured disc (the colour follows the
// name, so a player keeps theirs), transparent round it, `size` pixels square, first row on top.
std::shared_ptr<Image> makeProfilePicture(const std::string& name, int size = 96);

}  // namespace engine::services
