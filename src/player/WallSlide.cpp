#include "player/WallSlide.h"

#include <algorithm>
#include <cmath>

#include "platform/core/object.h"

using uv::Vec2;

namespace {
/// A step that makes less than this share of its length forward counts as blocked head-on.
constexpr float kBlockedProgress = 0.5f;
/// Passes over the touching solids: enough for two walls meeting in a corner.
constexpr int kSlidePasses = 4;
/// Solids farther than this beyond the feet and the step cannot be met in one step, units.
constexpr float kGatherMargin = 0.1f;

float SkinOf(const WallSlide::Solid& s)
{
    return s.circle ? 0.0f : WallSlide::kPolygonSkin;
}
}  // namespace

WallSlide::Feet WallSlide::FeetOf(const uv::Rigidbody& body)
{
    Feet feet;
    const uv::Object& o = body.GetObject();
    for (const uv::CircleCollider* c : o.GetComponents<uv::CircleCollider>()) {
        if (c->IsTrigger() || !c->IsActiveAndEnabled()) continue;
        const Vec2 scale = o.LossyScale();
        const Vec2 offset = c->Offset();
        feet.center = body.Position() + uv::Rotate({offset.x * scale.x, offset.y * scale.y}, body.Rotation());
        feet.radius = c->Radius() * std::max(std::abs(scale.x), std::abs(scale.y));
        feet.layer = o.Layer();
        feet.body = &body;
        break;
    }
    return feet;
}

void WallSlide::Gather(const Feet& feet, float reach, std::vector<Solid>& out)
{
    // Only the walls' layer: rocks, chests and the like keep the physics' friction, so that a player
    // pushing at a rock while swinging at it stays put instead of sliding round it.
    const int walls = uv::Physics::NameToLayer(kWallsLayer);
    if (walls < 0 || !uv::Physics::GetLayerCollision(feet.layer, walls)) return;
    const uv::LayerMask mask = uv::LayerBit(walls);
    std::vector<uv::ColliderPiece> pieces;
    for (uv::Collider* c : uv::Physics::OverlapCircleAll(feet.center, feet.radius + reach, mask, false)) {
        const uv::Rigidbody* rb = c->AttachedRigidbody();
        // Walls are static; whatever moves is left to the physics.
        if (rb == feet.body || (rb != nullptr && rb->Type() != uv::BodyType::Static)) continue;
        const uv::Object& o = c->GetObject();
        const uv::Object& top = rb != nullptr ? rb->GetObject() : o;
        uv::ColliderFrame frame;
        frame.scale = o.LossyScale();
        if (&top != &o) {
            frame.origin = uv::Rotate(o.Position() - top.Position(), -top.Rotation());
            frame.angle = o.Rotation() - top.Rotation();
        }
        pieces.clear();
        c->Pieces(frame, pieces);
        for (const uv::ColliderPiece& p : pieces) {
            Solid s;
            s.circle = p.circle;
            s.center = top.Position() + uv::Rotate(p.center, top.Rotation());
            s.halfSize = p.halfSize;
            s.angle = p.angle + top.Rotation();
            s.radius = p.radius;
            out.push_back(s);
        }
    }
}

WallSlide::Gap WallSlide::GapTo(const Solid& s, Vec2 p)
{
    Gap g;
    if (s.circle) {
        const Vec2 d = p - s.center;
        const float len = d.Length();
        g.normal = len > 1e-6f ? d / len : Vec2{0, 1};
        g.distance = len - s.radius;
        return g;
    }
    const Vec2 q = uv::Rotate(p - s.center, -s.angle);
    const Vec2 clamped{std::clamp(q.x, -s.halfSize.x, s.halfSize.x), std::clamp(q.y, -s.halfSize.y, s.halfSize.y)};
    const Vec2 out = q - clamped;
    const float len = out.Length();
    if (len > 1e-6f) {
        g.distance = len;
        g.normal = uv::Rotate(out / len, s.angle);
        return g;
    }
    // Inside: out through the nearest side.
    const float dx = s.halfSize.x - std::abs(q.x), dy = s.halfSize.y - std::abs(q.y);
    const Vec2 local = dx < dy ? Vec2{q.x < 0 ? -1.0f : 1.0f, 0} : Vec2{0, q.y < 0 ? -1.0f : 1.0f};
    g.distance = -std::min(dx, dy);
    g.normal = uv::Rotate(local, s.angle);
    return g;
}

bool WallSlide::Free(const std::vector<Solid>& solids, Vec2 center, float radius)
{
    return std::all_of(solids.begin(), solids.end(),
                       [&](const Solid& s) { return GapTo(s, center).distance >= radius; });
}

Vec2 WallSlide::Slide(const std::vector<Solid>& solids, Vec2 center, float radius, Vec2 step)
{
    std::vector<Gap> gaps;
    gaps.reserve(solids.size());
    for (const Solid& s : solids) {
        Gap g = GapTo(s, center);
        g.distance = std::max(g.distance - radius - SkinOf(s), 0.0f);  // room before touching
        gaps.push_back(g);
    }
    // Each solid lets the feet come up to it; what would go on into it is taken off the step.
    for (int pass = 0; pass < kSlidePasses; ++pass) {
        bool changed = false;
        for (const Gap& g : gaps) {
            const float into = Vec2::Dot(step, g.normal) + g.distance;
            if (into < -1e-6f) {
                step -= g.normal * into;
                changed = true;
            }
        }
        if (!changed) return step;
    }
    // Walls meeting at a sharp angle: nothing is left that goes into neither.
    for (const Gap& g : gaps) {
        if (Vec2::Dot(step, g.normal) + g.distance < -1e-4f) return {};
    }
    return step;
}

Vec2 WallSlide::CornerCorrection(const std::vector<Solid>& solids, Vec2 center, float radius, Vec2 step)
{
    const float length = step.Length();
    const Vec2 ahead = step / length;
    const Vec2 side{-ahead.y, ahead.x};
    float best = kMaxCorrection + 1;
    float bestSign = 0;
    for (float sign : {1.0f, -1.0f}) {
        for (float s = kCorrectionStep; s <= kMaxCorrection + 1e-5f; s += kCorrectionStep) {
            const Vec2 spot = center + side * (s * sign);
            if (!Free(solids, spot, radius)) break;  // the way sideways is blocked itself
            if (Free(solids, spot + step, radius)) {
                if (s < best - 1e-5f) {
                    best = s;
                    bestSign = sign;
                } else if (std::abs(s - best) <= 1e-5f) {
                    bestSign = 0;  // as near on both sides: neither is the way
                }
                break;
            }
        }
    }
    if (bestSign == 0) return {};
    return side * (bestSign * std::min(best, length));
}

Vec2 WallSlide::Resolve(const std::vector<Solid>& solids, Vec2 center, float radius, Vec2 step)
{
    const float length = step.Length();
    if (length <= 0 || solids.empty()) return step;
    const Vec2 slid = Slide(solids, center, radius, step);
    if (Vec2::Dot(slid, step / length) >= kBlockedProgress * length) return slid;
    const Vec2 nudge = CornerCorrection(solids, center, radius, step);
    return nudge != Vec2{} ? nudge : slid;
}

Vec2 WallSlide::Resolve(const Feet& feet, Vec2 step)
{
    if (!feet || step == Vec2{}) return step;
    std::vector<Solid> solids;
    Gather(feet, step.Length() + kMaxCorrection + kGatherMargin, solids);
    return Resolve(solids, feet.center, feet.radius, step);
}
