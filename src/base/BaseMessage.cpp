/*
 * Shows a translated line and hides it again after a delay. Show and ShowWith both go through
 * Begin, which stores the key and argument, fills the label and starts the timer routine. The
 * stored pair lets the language listener, present only while the component is enabled, build the
 * same line again.
 */
#include "base/BaseMessage.h"

#include "localization/LocalizationManager.h"
#include "localization/Text.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

UV_REGISTER_COMPONENT(BaseMessage);

namespace {
using Corvanel::Localization::LocalizationManager;
}

void BaseMessage::operations(uv::Operations<BaseMessage>& ops)
{
    ops.Add("Show", &BaseMessage::Show);
    ops.Add("Hide", &BaseMessage::Hide);
}

void BaseMessage::Awake()
{
    if (uv::Object* message = Message.Get()) message->SetActive(false);
}

void BaseMessage::OnEnable()
{
    // The listener holds a Ref and checks it on each call, so it does not rely on a bare pointer
    // to this component.
    uv::Ref<BaseMessage> self(this);
    languageListener_ = LocalizationManager::LanguageChanged().Add([self] {
        if (BaseMessage* m = self.Get(); m != nullptr && !m->key_.empty() && m->IsShown()) m->ShowLine();
    });
}

void BaseMessage::OnDisable() { LocalizationManager::LanguageChanged().Remove(languageListener_); }

void BaseMessage::Show(const std::string& key) { Begin(key, std::nullopt); }

void BaseMessage::ShowWith(const std::string& key, const std::string& argument) { Begin(key, argument); }

void BaseMessage::Begin(const std::string& key, std::optional<std::string> argument)
{
    key_ = key;
    argument_ = std::move(argument);
    ShowLine();
    if (uv::Object* message = Message.Get()) message->SetActive(true);
    // Without this the previous timer would hide the new line early: with Seconds at 2.5, a line
    // shown 2 seconds after another would last only half a second.
    StopRoutine(hide_);
    hide_ = StartRoutine(HideLater());
}

void BaseMessage::ShowLine()
{
    uv::Label* label = Text.Get();
    if (label == nullptr) return;
    const std::optional<std::string> text = Corvanel::Localization::FindText(key_);
    if (!text) uv::log::Warn("BaseMessage: the language has no text for '" + key_ + "'; it is shown as written");
    const std::string& line = text ? *text : key_;
    label->SetText(argument_ ? Corvanel::Localization::Format(line, {*argument_}) : line);
}

bool BaseMessage::IsShown() const
{
    const uv::Object* message = Message.Get();
    return message != nullptr && message->ActiveSelf();
}

void BaseMessage::Hide()
{
    StopRoutine(hide_);
    if (uv::Object* message = Message.Get()) message->SetActive(false);
}

uv::Routine BaseMessage::HideLater()
{
    co_await uv::WaitForSeconds{Seconds};
    // Hide is not used here, since it would stop hide_, the very routine that is running.
    if (uv::Object* message = Message.Get()) message->SetActive(false);
}
