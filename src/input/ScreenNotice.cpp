/*
 * Puts a line on screen and takes it off after a set time. Show and ShowKey both end in ShowLine,
 * which fills the label, activates the panel and sets hideAt_; Update compares that with the
 * unscaled clock. The language listener, added in OnEnable and removed in OnDisable, rewrites only
 * a visible line that has a key.
 */
#include "input/ScreenNotice.h"

#include "localization/LocalizationManager.h"
#include "localization/Text.h"
#include "platform/core/object.h"
#include "platform/core/world.h"
#include "platform/ui/ui.h"

UV_REGISTER_COMPONENT(ScreenNotice);

void ScreenNotice::Awake() { Hide(); }

void ScreenNotice::OnEnable()
{
    // The listener holds a reference it checks on each call, not a bare this.
    uv::Ref<ScreenNotice> self(this);
    languageListener_ = Corvanel::Localization::LocalizationManager::LanguageChanged().Add([self] {
        ScreenNotice* notice = self.Get();
        if (notice == nullptr || notice->key_.empty() || !notice->IsShown()) return;
        if (uv::Label* label = notice->Text.Get()) label->text = Corvanel::Localization::Text(notice->key_);
    });
}

void ScreenNotice::OnDisable() { Corvanel::Localization::LocalizationManager::LanguageChanged().Remove(languageListener_); }

void ScreenNotice::Show(const std::string& text)
{
    // Without a key the language listener leaves this literal text alone.
    key_.clear();
    ShowLine(text);
}

void ScreenNotice::ShowKey(const std::string& key)
{
    key_ = key;
    ShowLine(Corvanel::Localization::Text(key));
}

void ScreenNotice::ShowLine(const std::string& text)
{
    if (uv::Label* label = Text.Get()) label->text = text;
    if (uv::Object* message = Message.Get()) message->SetActive(true);
    // Shown at 10 with Seconds at 2, the line goes at 12.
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
