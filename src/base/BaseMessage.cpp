#include "base/BaseMessage.h"

#include "platform/core/object.h"
#include "platform/ui/ui.h"

UV_REGISTER_COMPONENT(BaseMessage);

void BaseMessage::operations(uv::Operations<BaseMessage>& ops)
{
    ops.Add("Show", &BaseMessage::Show);
    ops.Add("Hide", &BaseMessage::Hide);
}

void BaseMessage::Awake()
{
    if (uv::Object* message = Message.Get()) message->SetActive(false);
}

void BaseMessage::Show(const std::string& text)
{
    if (uv::Label* label = Text.Get()) label->SetText(text);
    if (uv::Object* message = Message.Get()) message->SetActive(true);
    StopRoutine(hide_);
    hide_ = StartRoutine(HideLater());
}

void BaseMessage::Hide()
{
    StopRoutine(hide_);
    if (uv::Object* message = Message.Get()) message->SetActive(false);
}

uv::Routine BaseMessage::HideLater()
{
    co_await uv::WaitForSeconds{Seconds};
    if (uv::Object* message = Message.Get()) message->SetActive(false);
}
