/*
 * Answers ray casts, overlap tests and gravity calls against the current world. Triggers are not
 * held by Box2D, so each search runs in two passes: first through Box2D's fixtures, then, if
 * triggers are wanted, over PhysicsWorld's sensors, testing their pieces one by one. Ray hits from
 * both passes go through RayQuery::Report, which applies the mask and keeps either the nearest hit
 * or all of them. Overlap searches share one template that takes the exact shape test as a
 * parameter.
 */
#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace uv {
namespace {

ColliderSim* SimOf(b2Fixture* f)
{
    // The fixture's user data carries the address of its ColliderSim as an integer; 0 gives null,
    // which callers skip.
    return reinterpret_cast<ColliderSim*>(f->GetUserData().pointer);
}
PhysicsWorld& Current()
{
    return World::Current().Service<PhysicsWorld>();
}

class RayQuery final : public b2RayCastCallback {
public:
    RayQuery(LayerMask mask, bool hitTriggers, bool all, float length)
        : mask_(mask), hitTriggers_(hitTriggers), all_(all), length_(length)
    {
    }
    float ReportFixture(b2Fixture* fixture, const b2Vec2& point, const b2Vec2& normal,
                        float fraction) override
    {
        ColliderSim* cs = SimOf(fixture);
        if (cs == nullptr) return -1;  // look past it
        return Report(*cs, point, normal, fraction);
    }
    // The result steers Box2D's cast: -1 ignores this fixture, a fraction cuts the ray off there,
    // and 1 lets it run on at full length. The trigger pass ignores the result and reads `best`
    // instead.
    float Report(const ColliderSim& cs, const b2Vec2& point, const b2Vec2& normal, float fraction)
    {
        if (!PhysicsWorld::Matches(cs, mask_, hitTriggers_)) return -1;
        // Keeps the ray cut at the nearest hit so far. A hit at exactly the same fraction gets
        // past this and replaces `best`.
        if (!all_ && best && best.fraction < fraction) return best.fraction;
        RaycastHit hit;
        hit.collider = cs.collider;
        hit.point = {point.x, point.y};
        hit.normal = {normal.x, normal.y};
        hit.fraction = fraction;
        // fraction runs from 0 to 1 along the ray, so 0.25 of a ray 20 long is a distance of 5.
        // length_ must be the clamped length that Cast uses, hence Length() in the callers.
        hit.distance = fraction * length_;
        if (!all_) {
            best = hit;
            return fraction;  // only nearer hits from now on
        }
        hits.push_back(hit);
        return 1;
    }
    RaycastHit best;
    std::vector<RaycastHit> hits;

private:
    LayerMask mask_;
    bool hitTriggers_;
    bool all_;
    float length_;
};

class AabbQuery final : public b2QueryCallback {
public:
    bool ReportFixture(b2Fixture* fixture) override
    {
        // Only collects candidates whose boxes are near; the mask and the exact shape test are
        // applied afterwards.
        found.push_back(fixture);
        return true;
    }
    std::vector<b2Fixture*> found;
};

/// Runs a ray query; false (nothing done) when the ray has no direction or no length.
bool Cast(RayQuery& query, Vec2 origin, Vec2 direction, float distance, bool hitTriggers)
{
    Vec2 dir = direction.Normalized();
    // Written as !(distance > 0) so that NaN is refused too. An infinite distance passes and is
    // then cut to kMaxDistance.
    if (dir.SqrLength() == 0 || !(distance > 0) || !std::isfinite(origin.x) || !std::isfinite(origin.y))
        return false;
    distance = std::min(distance, Physics::kMaxDistance);
    Vec2 end = origin + dir * distance;
    PhysicsWorld& pw = Current();
    pw.Box2D().RayCast(&query, {origin.x, origin.y}, {end.x, end.y});
    if (!hitTriggers) return true;
    // The triggers, which Box2D does not hold, each piece as Box2D would cast against it.
    b2RayCastInput in;
    in.p1 = {origin.x, origin.y};
    in.p2 = {end.x, end.y};
    b2AABB ray;
    // The ray may run left or down, so the corners are sorted to make a valid box.
    ray.lowerBound = b2Min(in.p1, in.p2);
    ray.upperBound = b2Max(in.p1, in.p2);
    for (const ColliderSim* cs : pw.Sensors()) {
        // The box test spares the exact casts for triggers that the ray cannot reach.
        if (!cs->body->IsEnabled() || !b2TestOverlap(ray, PiecesBox(*cs))) continue;
        for (size_t i = 0, n = PieceCount(*cs); i < n; ++i) {
            // When only the nearest hit is wanted, a trigger has to beat what was found before, so
            // the ray ends at that hit. When collecting all hits `best` stays empty and the full
            // ray is used.
            in.maxFraction = query.best ? query.best.fraction : 1.0f;
            b2RayCastOutput out;
            if (!PieceShape(*cs, i).RayCast(&out, in, cs->body->GetTransform(), 0)) continue;
            b2Vec2 point = (1.0f - out.fraction) * in.p1 + out.fraction * in.p2;
            query.Report(*cs, point, out.normal, out.fraction);
        }
    }
    return true;
}

float Length(float distance)
{
    return std::min(distance, Physics::kMaxDistance);
}

/// The colliders whose fixtures pass `test`, one entry per collider.
template <class Test>
std::vector<Collider*> Overlaps(Vec2 center, float radius, LayerMask mask, bool hitTriggers, bool first,
                                Test test)
{
    std::vector<Collider*> out;
    if (!std::isfinite(center.x) || !std::isfinite(center.y)) return out;
    // A point query comes with radius 0; the search box still gets a small extent, and `test` then
    // decides exactly.
    float r = std::max(radius, 0.001f);
    AabbQuery query;
    b2AABB box;
    box.lowerBound = {center.x - r, center.y - r};
    box.upperBound = {center.x + r, center.y + r};
    PhysicsWorld& pw = Current();
    pw.Box2D().QueryAABB(&query, box);
    for (b2Fixture* f : query.found) {
        ColliderSim* cs = SimOf(f);
        if (cs == nullptr || !PhysicsWorld::Matches(*cs, mask, hitTriggers) ||
            !test(*f->GetShape(), f->GetBody()->GetTransform()))
            continue;
        // A collider of several pieces can turn up once per fixture, as a capsule does with its
        // box and two circles, but is listed once.
        if (std::find(out.begin(), out.end(), cs->collider) != out.end()) continue;
        out.push_back(cs->collider);
        if (first) return out;
    }
    // Solid colliders come before triggers in the result, so with `first` a matching solid one is
    // returned even if a trigger also matches.
    if (!hitTriggers) return out;
    // The triggers, which Box2D does not hold.
    for (const ColliderSim* cs : pw.Sensors()) {
        if (!PhysicsWorld::Matches(*cs, mask, hitTriggers) || !b2TestOverlap(box, PiecesBox(*cs))) continue;
        for (size_t i = 0, n = PieceCount(*cs); i < n; ++i) {
            if (!test(PieceShape(*cs, i), cs->body->GetTransform())) continue;
            out.push_back(cs->collider);
            if (first) return out;
            // One matching piece is enough; going on would list the same collider again.
            break;
        }
    }
    return out;
}

std::vector<Collider*> CircleOverlaps(Vec2 center, float radius, LayerMask mask, bool hitTriggers, bool first)
{
    // A zero, negative or NaN radius turns into a point test.
    if (!(radius > 0)) {
        return Overlaps(center, 0, mask, hitTriggers, first, [center](const b2Shape& s, const b2Transform& xf) {
            return s.TestPoint(xf, {center.x, center.y});
        });
    }
    b2CircleShape circle;
    circle.m_radius = radius;
    b2Transform xf;
    // The circle's own centre stays at its local origin, so the transform alone puts it in place.
    xf.Set({center.x, center.y}, 0);
    return Overlaps(center, radius, mask, hitTriggers, first, [&](const b2Shape& s, const b2Transform& sxf) {
        return b2TestOverlap(&circle, 0, &s, 0, xf, sxf);
    });
}

}  // namespace

RaycastHit Physics::Raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask, bool hitTriggers)
{
    RayQuery query(mask, hitTriggers, false, Length(distance));
    // An invalid ray and a ray that meets nothing both give an empty hit.
    if (!Cast(query, origin, direction, distance, hitTriggers)) return {};
    return query.best;
}

std::vector<RaycastHit> Physics::RaycastAll(Vec2 origin, Vec2 direction, float distance, LayerMask mask,
                                            bool hitTriggers)
{
    RayQuery query(mask, hitTriggers, true, Length(distance));
    if (!Cast(query, origin, direction, distance, hitTriggers)) return {};
    std::vector<RaycastHit> hits = std::move(query.hits);
    // Sorting must come before the duplicates are dropped, so that each collider keeps its nearest
    // hit: pieces of one capsule hit at 0.2, 0.3 and 0.5 leave only 0.2.
    std::sort(hits.begin(), hits.end(),
              [](const RaycastHit& a, const RaycastHit& b) { return a.fraction < b.fraction; });
    std::vector<RaycastHit> out;
    for (const RaycastHit& h : hits) {
        bool seen = std::any_of(out.begin(), out.end(),
                                [&](const RaycastHit& o) { return o.collider == h.collider; });
        if (!seen) out.push_back(h);
    }
    return out;
}

Collider* Physics::OverlapPoint(Vec2 point, LayerMask mask, bool hitTriggers)
{
    // Stops at the first match in search order, which says nothing about which collider is nearest
    // or on top.
    auto found = CircleOverlaps(point, 0, mask, hitTriggers, true);
    return found.empty() ? nullptr : found.front();
}

Collider* Physics::OverlapCircle(Vec2 center, float radius, LayerMask mask, bool hitTriggers)
{
    // As with OverlapPoint, this is the first match found, not the one closest to the centre.
    auto found = CircleOverlaps(center, radius, mask, hitTriggers, true);
    return found.empty() ? nullptr : found.front();
}

std::vector<Collider*> Physics::OverlapCircleAll(Vec2 center, float radius, LayerMask mask, bool hitTriggers)
{
    return CircleOverlaps(center, radius, mask, hitTriggers, false);
}

Vec2 Physics::Gravity()
{
    b2Vec2 g = Current().Box2D().GetGravity();
    return {g.x, g.y};
}

void Physics::SetGravity(Vec2 gravity)
{
    // The value lives in the Box2D world with no copy here, so Gravity() reads back what that
    // world uses.
    Current().Box2D().SetGravity({gravity.x, gravity.y});
}

}  // namespace uv
