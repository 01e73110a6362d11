/*
 * Keeps the tree of scene objects and works out active state and world transforms from it. Parents
 * and children are linked by id and looked up in the World on use, so callers must expect null.
 * World position, rotation and scale are not stored: each call walks up the parents. The active
 * state is stored, and therefore has to be pushed down the tree whenever a flag or a parent
 * changes.
 */
#include "platform/core/object.h"

#include <cmath>

#include "platform/core/world.h"

namespace uv {

ObjectRef::ObjectRef(Object* object) : id_(object != nullptr ? object->Id() : ObjectId{}) {}
ObjectRef::ObjectRef(Object& object) : id_(object.Id()) {}

Object* ResolveObject(ObjectId id)
{
    World* w = World::CurrentOrNull();
    return w != nullptr && id ? w->Resolve(id) : nullptr;
}

Component* ResolveComponent(ComponentId id)
{
    World* w = World::CurrentOrNull();
    return w != nullptr && id ? w->Resolve(id) : nullptr;
}

// A new object has its own flag on but is not yet active in the hierarchy; UpdateActiveInHierarchy
// has to run before it counts as active.
Object::Object(World* world, ObjectId id, std::string name, SceneId scene)
    : world_(world), id_(id), scene_(scene), name_(std::move(name))
{
}

Object::~Object() = default;

// Out-of-range layers are clamped: -3 becomes 0 and 40 becomes 31.
void Object::SetLayer(int layer) { layer_ = layer < 0 ? 0 : (layer > 31 ? 31 : layer); }

Object* Object::Parent() const { return parent_ ? world_->Resolve(parent_) : nullptr; }

Object* Object::Child(size_t i) const { return i < children_.size() ? world_->Resolve(children_[i]) : nullptr; }

// Goes down one name at a time and takes the first child that matches, without turning back: if
// two children are called "Arm" and the second alone has a "Hand", "Arm/Hand" finds nothing.
// Inactive objects are found too.
Object* Object::Find(std::string_view path) const
{
    const Object* cur = this;
    while (!path.empty() && cur != nullptr) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
        // Empty parts are skipped, so "/Arm//Hand" means the same as "Arm/Hand".
        if (part.empty()) continue;
        const Object* next = nullptr;
        for (size_t i = 0; i < cur->children_.size(); ++i) {
            Object* c = cur->Child(i);
            if (c != nullptr && c->name_ == part) {
                next = c;
                break;
            }
        }
        cur = next;
    }
    return const_cast<Object*>(cur);
}

int Object::Depth() const
{
    int d = 0;
    for (Object* p = Parent(); p != nullptr; p = p->Parent()) ++d;
    return d;
}

void Object::SetActive(bool active)
{
    if (activeSelf_ == active) return;
    activeSelf_ = active;
    Object* p = Parent();
    // Under an inactive parent the flag is stored but the object stays inactive until the parent
    // is activated.
    UpdateActiveInHierarchy(p == nullptr || p->activeInHierarchy_);
}

// Recomputes the stored state and tells the World about a change. If nothing changed it stops,
// since the children depend on this object's state and not on its flag directly. An object being
// destroyed counts as inactive.
void Object::UpdateActiveInHierarchy(bool parentActive)
{
    bool now = parentActive && activeSelf_ && !destroying_;
    if (now == activeInHierarchy_) return;
    // Set before the World is told, so code run from that call already reads the new state.
    activeInHierarchy_ = now;
    if (now) {
        world_->OnObjectActivated(this);
    } else {
        world_->OnObjectDeactivated(this);
    }
    // Copy: a call above may change the children.
    std::vector<ObjectId> kids = children_;
    for (ObjectId id : kids) {
        Object* c = world_->Resolve(id);
        // A call above may have moved or destroyed a child, so the link is checked again. The
        // member is passed instead of `now` because such a call may also have switched this
        // object.
        if (c != nullptr && c->parent_ == id_) c->UpdateActiveInHierarchy(activeInHierarchy_);
    }
}

void Object::SetParent(Object* parent, bool keepWorld)
{
    if (parent == this) return;
    for (Object* p = parent; p != nullptr; p = p->Parent()) {
        // A cycle would make every walk up the parents endless.
        if (p == this) return;  // would make a cycle
    }
    // World values come from the parent chain, so they must be read before the link changes.
    Vec2 wp = Position();
    float wr = Rotation();
    Vec2 ws = LossyScale();
    // Setting the same parent again moves the object to the end of the child list.
    if (Object* old = Parent()) std::erase(old->children_, id_);
    parent_ = parent != nullptr ? parent->id_ : ObjectId{};
    if (parent != nullptr) {
        parent->children_.push_back(id_);
        if (parent->scene_ != scene_) {
            // A child lives in its parent's scene.
            std::vector<Object*> stack{this};
            // The whole subtree has to change scene, not just this object. Moving to the root
            // skips this and keeps the current scene.
            while (!stack.empty()) {
                Object* o = stack.back();
                stack.pop_back();
                o->scene_ = parent->scene_;
                for (size_t i = 0; i < o->children_.size(); ++i) {
                    if (Object* c = o->Child(i)) stack.push_back(c);
                }
            }
        }
    }
    if (keepWorld) {
        SetPosition(wp);
        SetRotation(wr);
        Vec2 ps = parent != nullptr ? parent->LossyScale() : Vec2{1, 1};
        // World scale 6 under a parent scale of 2 gives local 3. Where the parent's scale is 0 no
        // local value can restore it, so the world value is kept.
        localScale_ = {ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y};
    }
    // Runs last, so code called on activation or deactivation finds the links and transform
    // complete.
    UpdateActiveInHierarchy(parent == nullptr || parent->activeInHierarchy_);
}

void Object::SetLocalPosition(Vec2 p) { localPosition_ = p; }
void Object::SetLocalRotation(float degrees) { localRotation_ = degrees; }
void Object::SetLocalScale(Vec2 s) { localScale_ = s; }

// Scales, turns, then moves, and hands the result to the parent. With scale 2, rotation 90 and
// position (5, 0), the point (1, 0) becomes (2, 0), (0, 2), then (5, 2).
Vec2 Object::TransformPoint(Vec2 local) const
{
    Vec2 scaled{local.x * localScale_.x, local.y * localScale_.y};
    // Most objects are not turned: no sine and cosine for them.
    Vec2 inParent = (localRotation_ == 0 ? scaled : Rotate(scaled, localRotation_)) + localPosition_;
    Object* p = Parent();
    return p != nullptr ? p->TransformPoint(inParent) : inParent;
}

// Undoes TransformPoint in the opposite order, starting at the root. An axis with scale 0 gives 0,
// as the original coordinate is lost.
Vec2 Object::InverseTransformPoint(Vec2 world) const
{
    Object* p = Parent();
    Vec2 inParent = p != nullptr ? p->InverseTransformPoint(world) : world;
    Vec2 v = localRotation_ == 0 ? inParent - localPosition_ : Rotate(inParent - localPosition_, -localRotation_);
    return {localScale_.x != 0 ? v.x / localScale_.x : 0, localScale_.y != 0 ? v.y / localScale_.y : 0};
}

Vec2 Object::Position() const
{
    // The local position is already in the parent's space, so the object's own rotation and scale
    // play no part.
    Object* p = Parent();
    return p != nullptr ? p->TransformPoint(localPosition_) : localPosition_;
}

void Object::SetPosition(Vec2 pos)
{
    Object* p = Parent();
    localPosition_ = p != nullptr ? p->InverseTransformPoint(pos) : pos;
}

// Angles are added without wrapping: 300 under a parent at 100 gives 400.
float Object::Rotation() const
{
    Object* p = Parent();
    return p != nullptr ? p->Rotation() + localRotation_ : localRotation_;
}

void Object::SetRotation(float degrees)
{
    Object* p = Parent();
    localRotation_ = p != nullptr ? degrees - p->Rotation() : degrees;
}

// Multiplies axis by axis up the chain and leaves rotations out.
Vec2 Object::LossyScale() const
{
    Object* p = Parent();
    Vec2 ps = p != nullptr ? p->LossyScale() : Vec2{1, 1};
    return {ps.x * localScale_.x, ps.y * localScale_.y};
}

Vec2 Object::Right() const { return Rotate({1, 0}, Rotation()); }
Vec2 Object::Up() const { return Rotate({0, 1}, Rotation()); }

Component* Object::AddComponentInstance(std::unique_ptr<Component> component)
{
    Component* raw = component.get();
    // The owner is set before registration, so the World receives a component that already knows
    // its object.
    raw->object_ = this;
    components_.push_back(std::move(component));
    world_->RegisterComponent(raw);
    return raw;
}

}  // namespace uv
