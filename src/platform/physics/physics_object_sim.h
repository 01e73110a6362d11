#pragma once
// Internal: what the physics world keeps of one object that carries colliders or a body.
//
// Two caches, both on the physics side so that objects need not tell physics of their changes:
//   - the transform watch: the object's layer and the local transforms of the chain from the object
//     up to the root, as they stood when its colliders were last synchronised. A step re-checks the
//     object's colliders only when the chain differs (game code moved, turned, scaled or reparented
//     a part of it, or changed its layer), or after one of its colliders was attached again.
//     Above the body a collider moves with, only the scale and the parent links count: the body's
//     own pose is the body's business.
//   - the receivers: the indices of the object's components that trigger and collision calls go to,
//     leaving out the engine's colliders and bodies, which take no such calls (a tile layer object
//     carries hundreds of box colliders). The list holds while the component list has the same
//     length and the same last component: components are only ever appended, or erased when they
//     are destroyed, so any change shows in one of the two.
#include <cstdint>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"
#include "platform/core/object.h"

namespace uv {

struct ColliderSim;

struct ObjectSim {
    /// One level of the chain from the object to the root.
    struct Link {
        ObjectId id;
        Vec2 position;
        float rotation = 0;
        Vec2 scale;
    };

    ObjectId id;
    Object* object = nullptr;
    int refs = 0;      // ColliderSims and BodySims of this object
    bool idle = false;  // listed to be freed once no call may still name it
    size_t index = 0;  // in PhysicsWorld::watched_, while it has colliders

    // The transform watch.
    std::vector<ColliderSim*> colliders;  // the object's colliders in the world
    std::vector<Link> chain;
    size_t poseLevels = 0;  // levels whose position and rotation count (those below the body)
    int layer = 0;
    bool dirty = true;  // re-check the colliders at the next step whatever the chain

    /// True when the layer or the chain differs from the last Record().
    bool Changed() const;
    /// Takes the chain and layer as they are now; `poseLevels` from the colliders' bodies.
    void Record();

    // The receivers.
    /// The indices of the components that take calls; rebuilt when the list changed. Inline: every
    /// trigger call asks, and the list nearly always holds.
    const std::vector<uint32_t>& Receivers(const Object& o)
    {
        return SameComponents(o) ? receivers_ : RebuildReceivers(o);
    }
    /// True while the component list of `o` is the one the receivers were taken from.
    bool SameComponents(const Object& o) const
    {
        const auto& list = o.Components();
        return receiversBuilt_ && list.size() == componentCount_ &&
               (list.empty() ? !lastComponent_ : list.back()->Id() == lastComponent_);
    }
    /// Counts the rebuilds of the receivers, so that a walk over them sees one made meanwhile.
    uint32_t ReceiversVersion() const { return receiversVersion_; }

private:
    const std::vector<uint32_t>& RebuildReceivers(const Object& o);

    uint32_t receiversVersion_ = 0;
    std::vector<uint32_t> receivers_;
    size_t componentCount_ = 0;
    ComponentId lastComponent_;
    bool receiversBuilt_ = false;
};

}  // namespace uv
