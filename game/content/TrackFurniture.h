#pragma once
#include "engine/core/GameObject.h"
#include "game/content/TrackData.h"

namespace game::content {

// The race furniture's looks. A gate or speed trap: striped posts either side of the road and a
// banner over it with chequered edges (a trap carries a camera box on its banner); drawn under
// `parent`, the trigger, whose frame has x across the road, z along it, origin 0.8 m above it.
enum class ArchStyle { Gate, SpeedTrap };
void addArch(engine::GameObject* parent, float halfWidth, ArchStyle style);
// Chequered lines across the road at the start and at the finish, a gantry with the start lights
// over the start, and a pair of flag posts at each checkpoint before the finish.
void addStartAndCheckpoints(const TrackData& d, const TrackGeometry& g, engine::Transform* parent);

}  // namespace game::content
