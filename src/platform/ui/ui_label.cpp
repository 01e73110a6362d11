// Labels: their characters (UTF-8 code points), the visible part of the text and the checks of
// their settings. Drawing lives in ui_text.cpp.
#include <cmath>

#include "platform/content/packaged.h"
#include "platform/content/registry.h"
#include "platform/ui/ui.h"

namespace uv {
UV_REGISTER_COMPONENT(Label);

namespace {
/// Length in bytes of the UTF-8 sequence starting at `s[i]`; a broken sequence counts as one byte.
size_t SequenceLength(const std::string& s, size_t i)
{
    const auto b = static_cast<unsigned char>(s[i]);
    size_t n = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 1;
    if (i + n > s.size()) return 1;
    for (size_t k = 1; k < n; ++k) {
        if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return 1;
    }
    return n;
}
}  // namespace

void Label::operations(Operations<Label>& ops) { ops.Add("SetText", &Label::SetText); }

int Label::CharacterCount() const
{
    int n = 0;
    for (size_t i = 0; i < text.size(); i += SequenceLength(text, i)) ++n;
    return n;
}

int Label::VisibleCharacterCount() const
{
    const int all = CharacterCount();
    if (maxVisibleCharacters < 0 || maxVisibleCharacters > all) return all;
    return maxVisibleCharacters;
}

std::string Label::VisibleText() const
{
    const int shown = VisibleCharacterCount();
    size_t i = 0;
    for (int n = 0; n < shown && i < text.size(); ++n) i += SequenceLength(text, i);
    return text.substr(0, i);
}

void Label::Check(FieldReader& r) const
{
    auto fail = [&r](const char* field, const std::string& what) {
        r.SetPath(r.Path() + "/" + field);
        r.Fail(what);
    };
    if (!(fontSize > 0) || !std::isfinite(fontSize)) fail("fontSize", "the font size must be above 0");
    if (maxVisibleCharacters < -1) fail("maxVisibleCharacters", "expected -1 (all) or a count from 0");
    if (!packaged::Exists(font)) fail("font", "no font file at '" + font + "' in the content folder");
}

namespace ui::detail {
size_t Utf8SequenceLength(const std::string& s, size_t i) { return SequenceLength(s, i); }
}  // namespace ui::detail

}  // namespace uv
