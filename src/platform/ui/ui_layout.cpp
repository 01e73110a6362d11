// Horizontal layout groups: the per-world list of enabled groups and their placing of children,
// run at Phase::UI every frame.
#include <algorithm>

#include "platform/content/registry.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace uv {
UV_REGISTER_COMPONENT(HorizontalLayoutGroup);

namespace {
/// The enabled layout groups of a world, in the order they were enabled.
struct LayoutGroups {
    std::vector<ComponentId> enabled;
};

UV_WORLD_INSTALLER([](World& world) {
    world.Service<LayoutGroups>();
    world.AddSystem(Phase::UI, [](World& w) {
        const auto ids = w.Service<LayoutGroups>().enabled;  // a group may be disabled while placing
        for (ComponentId id : ids) {
            auto* group = dynamic_cast<HorizontalLayoutGroup*>(w.Resolve(id));
            if (group != nullptr && group->IsActiveAndEnabled() && !group->GetObject().IsDestroying()) group->Layout();
        }
    });
});

Vec2 Mul(Vec2 a, Vec2 b) { return {a.x * b.x, a.y * b.y}; }
}  // namespace

void HorizontalLayoutGroup::OnEnable() { GetObject().GetWorld().Service<LayoutGroups>().enabled.push_back(Id()); }

void HorizontalLayoutGroup::OnDisable()
{
    auto& list = GetObject().GetWorld().Service<LayoutGroups>().enabled;
    list.erase(std::remove(list.begin(), list.end(), Id()), list.end());
}

void HorizontalLayoutGroup::Layout()
{
    const auto* own = GetComponent<RectTransform>();
    const Vec2 rowSize = own != nullptr ? own->Rect().size : Vec2{};
    struct Placed {
        RectTransform* rect;
        Vec2 size;
    };
    // Groups lay out every frame: one buffer for all of them instead of a list each time.
    static thread_local std::vector<Placed> children;
    children.clear();
    float total = 0;
    const Object& o = GetObject();
    for (size_t i = 0; i < o.ChildCount(); ++i) {
        Object* c = o.Child(i);
        if (c == nullptr || !c->ActiveSelf() || c->IsDestroying()) continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (rt == nullptr) continue;
        // Its size before the anchors are pinned, so a stretched child keeps what it showed.
        Vec2 size = Mul(rt->anchorMax - rt->anchorMin, rowSize) + rt->sizeDelta;
        if (childWidth > 0) size.x = childWidth;
        if (childHeight > 0) size.y = childHeight;
        total += (children.empty() ? 0 : spacing) + size.x;
        children.push_back({rt, size});
    }
    const int a = static_cast<int>(childAlignment);
    const float across = static_cast<float>(a % 3) * 0.5f;     // 0 left, 0.5 centre, 1 right
    const float up = 1.0f - static_cast<float>(a / 3) * 0.5f;  // 1 upper, 0.5 middle, 0 lower
    float x = padding + (rowSize.x - padding - total) * across;
    for (const Placed& p : children) {
        RectTransform& rt = *p.rect;
        rt.anchorMin = rt.anchorMax = {0, up};
        rt.sizeDelta = p.size;
        rt.anchoredPosition = {x + rt.pivot.x * p.size.x, (rt.pivot.y - up) * p.size.y};
        x += p.size.x + spacing;
    }
}

}  // namespace uv
