#pragma once
#include <memory>

namespace engine {
struct Image;
class GameObject;
}  // namespace engine

namespace game {

class MiniMap;

// The corner mini-map under the pause button: a framed, clipped window ("MiniMap", what the
// minimap setting shows and hides) over the turning map ("First Pivot/Pivot" with the track's
// picture "Map", the start and finish markers and the five car arrows).
MiniMap* buildMiniMapPanel(engine::GameObject* inGame, const std::shared_ptr<engine::Image>& picture);

}  // namespace game
