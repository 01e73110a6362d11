/*
 * Writes the version to the label on the same object in one of two ways. Without a key, Awake
 * appends it to the present text. With a key, Show replaces the whole text at Awake, at each
 * enabling and at each language change while enabled.
 */
#include "flow/GetApplicationVersion.h"

#include "localization/LocalizationManager.h"
#include "localization/Text.h"
#include "platform/core/app.h"
#include "platform/core/handle.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/ui/ui.h"

UV_REGISTER_COMPONENT(GetApplicationVersion);

void GetApplicationVersion::Awake()
{
    auto* label = GetObject().GetComponent<uv::Label>();
    if (label == nullptr) {
        uv::log::Warn("GetApplicationVersion: no label on " + GetObject().Name());
        return;
    }
    if (key.empty()) {
        // Done in Awake because appending at each enabling would add the version again and again.
        label->text += uv::app::Version();
    } else {
        Show();
    }
}

void GetApplicationVersion::Show()
{
    if (auto* label = GetObject().GetComponent<uv::Label>())
        label->SetText(Corvanel::Localization::Format(Corvanel::Localization::Text(key), {uv::app::Version()}));
}

void GetApplicationVersion::OnEnable()
{
    if (key.empty()) return;
    Show();
    // The listener holds a handle instead of the bare pointer, so a call after the component is
    // gone does nothing.
    uv::Ref<GetApplicationVersion> self(this);
    languageListener_ = Corvanel::Localization::LocalizationManager::LanguageChanged().Add([self] {
        if (GetApplicationVersion* version = self.Get()) version->Show();
    });
}

void GetApplicationVersion::OnDisable()
{
    Corvanel::Localization::LocalizationManager::LanguageChanged().Remove(languageListener_);
}
