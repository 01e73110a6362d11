#pragma once
// How the player's feet meet the walls while walking: the round feet slide along walls and round
// convex corners without friction, and a small corner correction eases the player past a corner
// or into a narrow passage when the way ahead is blocked but free a few pixels to one side.
//
// The step asked for is reshaped before the body moves: the part of it that goes into a wall the
// feet touch is taken off (so the body never presses into the wall and friction has nothing to
// hold), and when what is left hardly moves the player forward, the feet look sideways, up to
// kMaxCorrection units each way, for a spot from which the step would be free; the nearer such
// spot wins and the player is moved towards it instead. Only the static colliders of the walls'
// layer count: rocks, chests, enemies and other bodies are met by the physics as before.
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/physics.h"

class WallSlide {
public:
    /// Farthest sideways nudge towards a free passage, units (two pixels of a 16-pixel tile).
    static constexpr float kMaxCorrection = 0.125f;
    /// Spacing of the sideways spots tried, units.
    static constexpr float kCorrectionStep = 1.0f / 64.0f;
    /// Box2D keeps this much skin round polygons: the feet stop that far from a box.
    static constexpr float kPolygonSkin = 0.01f;
    /// The physics layer of the tile maps' walls.
    static constexpr const char* kWallsLayer = "Walls";

    /// One solid piece near the feet, in world space.
    struct Solid {
        bool circle = false;
        uv::Vec2 center;
        uv::Vec2 halfSize;
        float angle = 0;  ///< degrees
        float radius = 0;
    };

    /// The distance from `p` to the piece's outline (negative inside) and the outward normal there.
    struct Gap {
        float distance = 0;
        uv::Vec2 normal;
    };

    /// The feet of a body: the first solid circle collider on its object (none without one).
    struct Feet {
        uv::Vec2 center;
        float radius = 0;
        int layer = 0;
        const uv::Rigidbody* body = nullptr;
        explicit operator bool() const { return radius > 0; }
    };
    static Feet FeetOf(const uv::Rigidbody& body);

    /// The step the feet at `center` take instead of `step`, among the static solids round them.
    static uv::Vec2 Resolve(const Feet& feet, uv::Vec2 step);
    /// The same among the given solids (what Resolve uses once it has gathered them).
    static uv::Vec2 Resolve(const std::vector<Solid>& solids, uv::Vec2 center, float radius, uv::Vec2 step);

    static Gap GapTo(const Solid& solid, uv::Vec2 p);

private:
    static void Gather(const Feet& feet, float reach, std::vector<Solid>& out);
    static uv::Vec2 Slide(const std::vector<Solid>& solids, uv::Vec2 center, float radius, uv::Vec2 step);
    static bool Free(const std::vector<Solid>& solids, uv::Vec2 center, float radius);
    static uv::Vec2 CornerCorrection(const std::vector<Solid>& solids, uv::Vec2 center, float radius, uv::Vec2 step);
};
