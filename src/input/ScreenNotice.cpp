#include "input/ScreenNotice.h"

#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

UV_REGISTER_COMPONENT(ScreenNotice);

void ScreenNotice::Awake() { Hide(); }

void ScreenNotice::Show(const std::string& text)
{
    if (uv::Label* label = Text.Get()) label->text = text;
    if (uv::Object* message = Message.Get()) message->SetActive(true);
    hideAt_ = GetObject().GetWorld().time().unscaledTime + Seconds;
}

void ScreenNotice::Hide()
{
    if (uv::Object* message = Message.Get()) message->SetActive(false);
}

bool ScreenNotice::IsShown() const
{
    uv::Object* message = Message.Get();
    return message != nullptr && message->ActiveSelf();
}

std::string ScreenNotice::Line() const
{
    uv::Label* label = Text.Get();
    return IsShown() && label != nullptr ? label->text : std::string();
}

void ScreenNotice::Update()
{
    if (IsShown() && GetObject().GetWorld().time().unscaledTime >= hideAt_) Hide();
}
