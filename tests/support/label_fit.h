#pragma once
// Which labels of a canvas show more text than their rectangle holds: what a longer language
// (or the test language) does to a screen. Measured with the label's own font the way the
// interface lays it out (uv::ui::MeasureLabelText), so it works headless.
//
//   for (const LabelMisfit& m : LabelsThatDoNotFit(*canvas)) ADD_FAILURE() << m.Describe();
#include <optional>
#include <string>
#include <vector>

#include "platform/core/object.h"
#include "platform/ui/ui.h"

struct LabelMisfit {
    /// The label's path below the canvas root ("Settings/Back/Label").
    std::string path;
    std::string text;
    /// The rectangle's size and the text's size, canvas units.
    uv::Vec2 rect;
    uv::Vec2 needed;

    std::string Describe() const
    {
        return path + ": \"" + text + "\" needs " + std::to_string(needed.x) + " x " + std::to_string(needed.y) +
               " in " + std::to_string(rect.x) + " x " + std::to_string(rect.y);
    }
};

namespace label_fit_detail {
inline void Collect(const uv::Object& object, const std::string& path, std::vector<LabelMisfit>& out)
{
    if (!object.ActiveInHierarchy()) return;
    const auto* label = object.GetComponent<uv::Label>();
    const auto* rect = object.GetComponent<uv::RectTransform>();
    if (label != nullptr && rect != nullptr && label->Enabled() && !label->text.empty()) {
        const uv::Vec2 size = rect->Rect().size;
        const std::optional<uv::Vec2> needed = uv::ui::MeasureLabelText(*label, size.x);
        // Half a unit of slack: the measure is in whole font pixels.
        constexpr float kSlack = 0.5f;
        if (!needed || needed->x > size.x + kSlack || needed->y > size.y + kSlack)
            out.push_back({path, label->text, size, needed.value_or(uv::Vec2{-1, -1})});
    }
    for (size_t i = 0; i < object.ChildCount(); ++i) {
        if (const uv::Object* child = object.Child(i))
            Collect(*child, path.empty() ? child->Name() : path + "/" + child->Name(), out);
    }
}
}  // namespace label_fit_detail

/// Every active, enabled label under `canvasRoot` whose text does not fit its rectangle (or whose
/// font cannot be measured), in tree order.
inline std::vector<LabelMisfit> LabelsThatDoNotFit(const uv::Object& canvasRoot)
{
    std::vector<LabelMisfit> out;
    label_fit_detail::Collect(canvasRoot, "", out);
    return out;
}
