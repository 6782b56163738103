#pragma once
#include <string>

#include "engine/core/Math.h"
#include "engine/render/Material.h"

namespace game::content {

// How a world's tracks look: the ground it stands on, its sky and its fog.
struct WorldLook {
    enum class Ground { Grass, Sand, Concrete };
    std::string world;  // the world design's name ("Race Park", "Desert", ...)
    Ground ground = Ground::Grass;
    engine::vec4 skyTop{0.3f, 0.52f, 0.86f, 1};
    engine::vec4 skyHorizon{0.74f, 0.84f, 0.94f, 1};  // the fog takes this colour, so hills fade into the sky
    engine::vec4 ambient{0.45f, 0.47f, 0.52f, 1};
    float fogStart = 250, fogEnd = 1100;  // the race camera sees 1200 m
    float cloudCover = 0.45f;
};

// The look of a world by its design name; an unknown world looks like Race Park.
WorldLook worldLook(const std::string& world);
// The look of the world whose design lists `track` (its scene name) in content/worlds.json; Race
// Park's when no world lists it or the file cannot be read.
WorldLook worldLookForTrack(const std::string& track);
// Sets the scene's sky, fog and ambient light to the look; the sun stands where `sunForward`
// (the sun light's forward direction) comes from, lowered into view of a race camera.
void applySky(const WorldLook& look, const engine::vec3& sunForward);

// Generated pictures for the track's surfaces, put into the TextureStore; each returns its name.
// Road: asphalt across the road's width (u 0..1 edge to edge) with white edge lines and a dashed
// centre line, repeating every 10 m along it (v).
std::string asphaltTexture();
std::string kerbTexture();     // red and white blocks, one pair per 10 m
std::string runOffTexture();   // the shoulder: worn paved run-off
std::string barrierTexture();  // the walls: concrete with a red and white band, u along the height
std::string groundTexture(WorldLook::Ground ground);  // tiles every 16 m
// Fine ripples around mid grey with bright crests, laid over a water picture that slides the
// other way: the two drifting across each other make the surface move.
std::string rippleTexture();
// Sets a water material moving: its picture drifts slowly and the ripples cross it faster. The
// backend slides both itself each frame; nothing is rebuilt.
void animateWater(engine::Material& water);

}  // namespace game::content
