// Drop-down lists: the chosen option and its caption, and the list of options opened over the
// canvas (one button per option, over a transparent blocker that closes the list).
#include <algorithm>

#include "platform/content/registry.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

namespace uv {
// Keeps a chosen option index within the option list, mirrors it in a caption label, and builds a
// temporary list of buttons on demand. Show creates the whole list inactive under the canvas root,
// then activates it; a click on an option closes it through Hide and then stores the choice
// through SetValue. Value changes go through Set or ClearOptions, and both refresh the caption.
// The open list is tracked by list_ and items_, which Hide resets together.
UV_REGISTER_COMPONENT(Dropdown);

namespace {
RectTransform* AddRect(Object& o, Vec2 anchorMin, Vec2 anchorMax, Vec2 pivot, Vec2 position, Vec2 size)
{
    auto* rt = o.AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = pivot;
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return rt;
}

// The new object is active itself, but under a still inactive parent it stays inactive in the
// hierarchy, so callers can go on adding components.
Object* Make(World& world, const std::string& name, Object& parent)
{
    Object* o = world.CreateObjectInactive(name, parent.Scene());
    o->SetParent(&parent, false);
    o->SetActive(true);
    return o;
}
}  // namespace

void Dropdown::operations(Operations<Dropdown>& ops)
{
    ops.Add("SetValue", &Dropdown::SetValue);
    ops.Add("SetValueWithoutNotify", &Dropdown::SetValueWithoutNotify);
    ops.Add("Show", &Dropdown::Show);
    ops.Add("Hide", &Dropdown::Hide);
    ops.Add("SetInteractable", &Dropdown::SetInteractable);
}

void Dropdown::SetValue(int index) { Set(index, true); }

void Dropdown::SetValueWithoutNotify(int index) { Set(index, false); }

// Clamps rather than rejects: with 3 options, 7 becomes 2 and -1 becomes 0; with none the value is
// 0. The value and caption are updated before listeners run, so a handler sees the new state, and
// choosing the current option again notifies nobody.
void Dropdown::Set(int index, bool notify)
{
    const int last = static_cast<int>(options.size()) - 1;
    index = last < 0 ? 0 : std::clamp(index, 0, last);
    const bool changed = index != value_;
    value_ = index;
    RefreshShownValue();
    if (changed && notify) onValueChanged.Invoke(value_);
}

void Dropdown::ClearOptions()
{
    options.clear();
    value_ = 0;
    RefreshShownValue();
}

// The value stays as it is, but the caption may change: after ClearOptions the value is 0, so the
// first option added here becomes the one shown.
void Dropdown::AddOptions(const std::vector<std::string>& more)
{
    options.insert(options.end(), more.begin(), more.end());
    RefreshShownValue();
}

void Dropdown::RefreshShownValue()
{
    if (Label* caption = captionText.Get()) {
        const bool has = value_ >= 0 && value_ < static_cast<int>(options.size());
        caption->text = has ? options[static_cast<size_t>(value_)] : std::string();
    }
}

void Dropdown::Show()
{
    if (IsExpanded() || !IsInteractable()) return;
    auto* rt = GetComponent<RectTransform>();
    Canvas* canvas = rt != nullptr ? rt->GetCanvas() : nullptr;
    auto placement = rt != nullptr ? rt->Placement() : std::nullopt;
    if (canvas == nullptr || !placement) return;
    Object& root = canvas->GetObject();
    const UiPlacement rootPlacement = ui::detail::RootPlacement(*canvas);
    // Goes through canvas space into the root's own space, because the list is a child of the root
    // and not of the drop-down.
    auto corner = rootPlacement.ToLocal(placement->ToCanvas({placement->rect.min.x, placement->rect.min.y}));
    if (!corner) return;
    const Vec2 size = placement->rect.size;
    const Vec2 topLeft = *corner - rootPlacement.rect.min;  // the list's space starts at the root's corner

    World& world = GetObject().GetWorld();
    Object* list = world.CreateObjectInactive("Dropdown List", root.Scene());
    list->SetParent(&root, false);
    AddRect(*list, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});

    // The listeners look the drop-down up again at click time instead of keeping a raw pointer,
    // since it may be gone by then.
    Ref<Dropdown> self(this);
    items_.clear();
    // Comes before the options in tree order, so they lie above it. Its zero alpha means nothing
    // is drawn for it.
    Object* blocker = Make(world, "Blocker", *list);
    AddRect(*blocker, {0, 0}, {1, 1}, {0, 0}, {0, 0}, {0, 0});
    blocker->AddComponent<Image>()->color = {0, 0, 0, 0};
    blocker->AddComponent<Button>()->onClick.AddListener([self] {
        if (Dropdown* d = self.Get()) d->Hide();
    });

    // The list hangs below the drop-down; one that would leave the canvas at the bottom opens
    // upwards instead when it fits there (a drop-down near the bottom of a menu).
    const float listHeight = size.y * static_cast<float>(options.size());
    // With rows 30 high, 4 options and the drop-down's lower edge at 50, the list would end at
    // -70, so it opens upwards if 200 fits the canvas. The rows then start at 200, 170, 140 and
    // 110, and the last ends at 80, the drop-down's upper edge.
    const bool upwards = topLeft.y - listHeight < 0 && topLeft.y + size.y + listHeight <= rootPlacement.rect.size.y;
    const Vec2 firstTop = upwards ? topLeft + Vec2{0, size.y + listHeight} : topLeft;
    const Label* caption = captionText.Get();
    for (size_t i = 0; i < options.size(); ++i) {
        Object* item = Make(world, "Item " + std::to_string(i), *list);
        AddRect(*item, {0, 0}, {0, 0}, {0, 1}, firstTop - Vec2{0, size.y * static_cast<float>(i)}, size);
        item->AddComponent<Image>()->color = static_cast<int>(i) == value_ ? selectedItemColor : itemColor;
        const int index = static_cast<int>(i);
        auto* button = item->AddComponent<Button>();
        button->onClick.AddListener([self, index] {
            if (Dropdown* d = self.Get()) {
                // Closing comes first, so value listeners already find list_ and items_ cleared.
                d->Hide();
                d->SetValue(index);
            }
        });
        // Buttons are kept in option order, so an option's index also finds its button.
        items_.emplace_back(button);
        Object* text = Make(world, "Label", *item);
        // Stretched over the row but 16 narrower and shifted by 4, which leaves 12 free on the
        // left and 4 on the right.
        AddRect(*text, {0, 0}, {1, 1}, {0.5f, 0.5f}, {4, 0}, {-16, 0});
        auto* label = text->AddComponent<Label>();
        label->text = options[i];
        label->color = itemTextColor;
        label->alignment = TextAlignment::MiddleLeft;
        label->wrap = false;
        label->fontSize = caption != nullptr ? caption->fontSize : std::max(1.0f, size.y * 0.5f);
        if (caption != nullptr) label->font = caption->font;
    }
    // Activated last, once every row has its components, text and listener.
    list->SetActive(true);
    list_ = list;
}

// Does no harm when no list is open, so OnDisable can call it unconditionally.
void Dropdown::Hide()
{
    Object* list = list_.Get();
    list_ = nullptr;
    items_.clear();
    if (list != nullptr) list->GetWorld().Destroy(list);
}

void Dropdown::OnPointerClick(PointerEvent& event)
{
    if (event.button != 0 || !IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

void Dropdown::OnSubmit()
{
    if (!IsInteractable()) return;
    if (IsExpanded()) Hide();
    else Show();
}

// Unlike Set, this reports a bad index instead of clamping it: with 3 options a value of 3 fails,
// and with no options only 0 passes.
void Dropdown::Check(FieldReader& r) const
{
    const int count = static_cast<int>(options.size());
    if (value_ < 0 || (count > 0 && value_ >= count) || (count == 0 && value_ != 0)) {
        r.SetPath(r.Path() + "/value");
        r.Fail("the value must be the index of an option (0 to " + std::to_string(std::max(0, count - 1)) + ")");
    }
}

void Dropdown::Start() { RefreshShownValue(); }

// The list hangs under the canvas root, so it would stay open after the drop-down is disabled
// unless closed here.
void Dropdown::OnDisable()
{
    Hide();
    Selectable::OnDisable();
}

}  // namespace uv
