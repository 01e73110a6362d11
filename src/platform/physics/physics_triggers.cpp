// The engine's trigger pass. Triggers are not in Box2D: every step the engine puts the colliders
// that may take part in a trigger pair on grids (one kept for the static colliders, one built for
// each pass for the kinematic and one for the dynamic ones) and finds the pairs Box2D's sensors
// would have found:
//   - before Box2D steps, the pairs with a dynamic body, at the places the step starts from (where
//     Box2D tested its sensor contacts, so the calls still trail the written positions by one
//     step): every collider of a dynamic body looks for its trigger pairs;
//   - after it, the trigger pairs of a kinematic body with a static or kinematic one, at the new
//     places: every collider of a kinematic body looks.
// Two pieces overlap as b2TestOverlap says. New pairs are made in the order of the world's bodies
// and their colliders, then of the grids (dynamic, kinematic, static) and of the items on each, so
// the calls of a run repeat run to run.
#include <algorithm>
#include <cmath>

#include "platform/physics/physics_world.h"

namespace uv {
namespace {
constexpr bool kFastCircles = true;

/// Whether two pieces overlap, as Box2D's sensor contacts judge it (b2TestOverlap). Two circles,
/// most pairs of a pass, are told apart without it unless they nearly touch.
bool PiecesMeet(const b2Shape& a, const b2Transform& xa, const b2Shape& b, const b2Transform& xb)
{
    if (kFastCircles && a.m_type == b2Shape::e_circle && b.m_type == b2Shape::e_circle) {
        const auto& ca = static_cast<const b2CircleShape&>(a);
        const auto& cb = static_cast<const b2CircleShape&>(b);
        b2Vec2 d = b2Mul(xb, cb.m_p) - b2Mul(xa, ca.m_p);
        float r = ca.m_radius + cb.m_radius;
        // Far enough from touching that rounding cannot matter; closer, Box2D's own test decides.
        float slack = 1e-3f + 1e-4f * r + 1e-5f * (std::abs(xa.p.x) + std::abs(xa.p.y));
        float d2 = d.LengthSquared();
        if (d2 > (r + slack) * (r + slack)) return false;
        if (r > slack && d2 < (r - slack) * (r - slack)) return true;
    }
    return b2TestOverlap(&a, 0, &b, 0, xa, xb);
}

bool CollidersMeet(const ColliderSim& a, const b2Transform& xa, const ColliderSim& b, const b2Transform& xb)
{
    size_t na = PieceCount(a), nb = PieceCount(b);
    for (size_t i = 0; i < na; ++i) {
        for (size_t k = 0; k < nb; ++k) {
            if (PiecesMeet(PieceShape(a, i), xa, PieceShape(b, k), xb)) return true;
        }
    }
    return false;
}

}  // namespace

b2AABB PiecesBox(const ColliderSim& cs)
{
    const b2Transform& xf = cs.body->GetTransform();
    b2AABB box;
    PieceShape(cs, 0).ComputeAABB(&box, xf, 0);
    for (size_t i = 1, n = PieceCount(cs); i < n; ++i) {
        b2AABB more;
        PieceShape(cs, i).ComputeAABB(&more, xf, 0);
        box.Combine(more);
    }
    return box;
}

void PhysicsWorld::PassGrid::Add(const PassPart& part)
{
    grid.Add(part.box, LayerBit(part.cs->layer));
    parts.push_back(part);
}

void PhysicsWorld::BuildStaticGrid()
{
    staticsDirty_ = false;
    staticGrid_.Clear();
    for (ColliderSim* cs : colliders_) {
        const b2Body* body = cs->body;
        if (body == nullptr || body->GetType() != b2_staticBody || !body->IsEnabled() || PieceCount(*cs) == 0)
            continue;
        staticGrid_.Add({cs, body, b2_staticBody, false, PiecesBox(*cs)});
    }
    staticGrid_.grid.Build();
}

void PhysicsWorld::TriggerPass(bool beforeStep)
{
    if (sensors_.empty()) return;
    const LayerTable* layers = layers_ ? &*layers_ : nullptr;
    auto maskOf = [layers](int layer) { return layers != nullptr ? layers->MaskOf(layer) : kAllLayers; };
    // The askers are the colliders of the moving bodies a pair needs: before the step the dynamic
    // ones (a pair there has one), after it the kinematic ones. Each looks for the pairs in which it
    // or the other collider is a trigger. The layers they meet bound what else takes part.
    const b2BodyType askerKind = beforeStep ? b2_dynamicBody : b2_kinematicBody;
    LayerMask meetsAny = 0;
    for (const BodySim* bs : bodies_) {
        if (bs->body->GetType() != askerKind || !bs->body->IsEnabled()) continue;
        for (const ColliderSim* cs : bs->colliders) meetsAny |= maskOf(cs->layer);
    }
    if (meetsAny == 0) return;
    if (staticsDirty_) BuildStaticGrid();

    // The moving colliders on a grid for each kind of body; the askers in the order of the bodies
    // and of each body's colliders.
    kinematicGrid_.Clear();
    dynamicGrid_.Clear();
    askers_.clear();
    for (const BodySim* bs : bodies_) {
        const b2Body* body = bs->body;
        b2BodyType kind = body->GetType();
        if (kind == b2_staticBody || !body->IsEnabled()) continue;  // static ones: on their own grid
        if (!beforeStep && kind == b2_dynamicBody) continue;        // met before the step
        for (ColliderSim* cs : bs->colliders) {
            if (PieceCount(*cs) == 0) continue;
            bool asks = kind == askerKind;
            if (!asks && (meetsAny & LayerBit(cs->layer)) == 0) continue;
            PassPart part{cs, body, kind, asks, PiecesBox(*cs)};
            PassGrid& grid = kind == b2_dynamicBody ? dynamicGrid_ : kinematicGrid_;
            // The index on its grid, to take each pair of two askers on one grid once.
            part.rank = static_cast<int>(grid.parts.size());
            grid.Add(part);
            if (asks) askers_.push_back(part);
        }
    }
    kinematicGrid_.grid.Build();
    dynamicGrid_.grid.Build();
    PassGrid& askersGrid = beforeStep ? dynamicGrid_ : kinematicGrid_;

    for (const PassPart& me : askers_) {
        LayerMask mask = maskOf(me.cs->layer);
        const b2Transform& mine = me.body->GetTransform();
        auto visit = [&](PassGrid& g) {
            g.grid.Query(me.box, mask, gridFound_);
            const bool sameGrid = &g == &askersGrid;
            for (int j : gridFound_) {
                const PassPart& other = g.parts[static_cast<size_t>(j)];
                if (other.body == me.body) continue;  // itself, or a collider on the same body
                if (!me.cs->sensor && !other.cs->sensor) continue;
                if (sameGrid && other.rank < me.rank) continue;  // the other asked first
                if (!CollidersMeet(*me.cs, mine, *other.cs, other.body->GetTransform())) continue;
                FindOrAdd(me.cs, other.cs, true).manual = true;
            }
        };
        if (beforeStep) visit(dynamicGrid_);
        visit(kinematicGrid_);
        visit(staticGrid_);
    }
}

}  // namespace uv
