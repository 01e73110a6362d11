/*
 * Decides when an object's colliders must be looked at again, and which of its components receive
 * physics calls. Record stores the object's layer and its chain of transforms up to the root, and
 * Changed compares the live objects with that copy. RebuildReceivers runs when the component list
 * no longer matches the one last seen.
 */
#include "platform/physics/physics_object_sim.h"

#include <algorithm>
#include <typeinfo>

#include "platform/core/object.h"
#include "platform/physics/physics_world.h"

namespace uv {
namespace {

/// The engine's own components that take no trigger or collision calls (exact types only: a game
/// type derived from one of them may take calls).
bool TakesNoCalls(const Component& c)
{
    const std::type_info& t = typeid(c);
    return t == typeid(BoxCollider) || t == typeid(CircleCollider) || t == typeid(CapsuleCollider) ||
           t == typeid(Rigidbody);
}

}  // namespace

bool ObjectSim::Changed() const
{
    if (object->Layer() != layer) return true;
    size_t k = 0;
    for (const Object* o = object; o != nullptr; o = o->Parent(), ++k) {
        // The chain has grown: the object, or a parent of it, now hangs deeper.
        if (k >= chain.size()) return true;
        const Link& l = chain[k];
        if (l.id != o->Id() || l.scale != o->LocalScale()) return true;
        if (k < poseLevels && (l.position != o->LocalPosition() || l.rotation != o->LocalRotation())) return true;
    }
    // A chain that has become shorter matches at each level visited, so only the count shows it.
    return k != chain.size();
}

void ObjectSim::Record()
{
    chain.clear();
    for (const Object* o = object; o != nullptr; o = o->Parent())
        chain.push_back({o->Id(), o->LocalPosition(), o->LocalRotation(), o->LocalScale()});
    layer = object->Layer();
    poseLevels = 0;
    for (const ColliderSim* cs : colliders) {
        size_t levels = chain.size();  // a static collider follows every level
        if (cs->owner != nullptr) {
            ObjectId top = cs->owner->rb->GetObject().Id();
            // The body's place in the chain is the number of levels below it: 0 when it sits on
            // this object, 2 when it sits on the grandparent.
            auto it = std::find_if(chain.begin(), chain.end(), [top](const Link& l) { return l.id == top; });
            levels = static_cast<size_t>(it - chain.begin());
        }
        // Colliders may differ in their bodies, so the one that needs the most levels decides.
        poseLevels = std::max(poseLevels, levels);
    }
    dirty = false;
}

const std::vector<uint32_t>& ObjectSim::RebuildReceivers(const Object& o)
{
    const auto& list = o.Components();
    receivers_.clear();
    for (size_t i = 0; i < list.size(); ++i) {
        if (!TakesNoCalls(*list[i])) receivers_.push_back(static_cast<uint32_t>(i));
    }
    // These two values are what SameComponents compares, so they must be taken from the same list
    // as the indices.
    componentCount_ = list.size();
    lastComponent_ = list.empty() ? ComponentId{} : list.back()->Id();
    receiversBuilt_ = true;
    ++receiversVersion_;
    return receivers_;
}

}  // namespace uv
