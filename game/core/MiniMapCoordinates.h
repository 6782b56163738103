#pragma once

namespace game {

// Where a track's map picture sits inside the mini-map: its anchored position, its rotation about
// the screen axis (degrees) and its size. Shipped tracks give it in world metres (x, y = world x,
// z of the picture's centre), which the mini-map scales like the car icons.
struct MiniMapCoordinates {
    float x = 0, y = 0, rotation = 0, width = 0, height = 0;
};

}  // namespace game
