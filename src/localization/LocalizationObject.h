#pragma once
// Puts localized content on the interface object it sits on: a label's text, a button's caption,
// an image's sprite (the language maps a key to a sprite path), or texts handed to another
// component through ForCustomComponent. It can also make its button a language button (load and
// remember a language) or a button that fires a custom event once and remembers it did.
//
// It shows its content when first run and on every later activation, and while enabled it shows
// the new language at once whenever the language changes (LocalizationManager::LanguageChanged).
// A button's click actions are added once, so one click runs each of them once however often the
// object was shown again.
//
// A key the language lacks shows "<String Not Found>" on a label; an image whose key is missing,
// or whose text is not a sprite path inside the packaged content, keeps the sprite it has.
#include <string>
#include <vector>

#include "platform/content/enum_names.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"
#include "platform/ui/ui.h"

namespace Corvanel::Localization {

class LocalizationManager;

/// What a LocalizationObject localizes.
enum class Components { Text = 0, ButtonUI = 1, Image = 2, CustomComponent = 3 };
/// What a ButtonUI does besides showing its caption.
enum class AdvanceOptions { SetLanguage = 0, CustomEvents = 1, none = 2 };

/// The hook that hands one text to another component.
using ForCustomComponentClass = uv::ValueHook<std::string>;

class LocalizationObject : public uv::Component {
public:
    /// The current manager, taken on activation and when first run (not a setting).
    uv::Ref<LocalizationManager> LM;
    /// Set after the first run (not a setting).
    bool B_alreadyStart = false;

    Components AffectedComponents = Components::Text;
    std::string key;
    /// The keys handed to ForCustomComponent with multipleStrings.
    std::vector<std::string> keys;
    /// Shows the button options in the editor; not read while playing.
    bool useAdvanceOptions = false;
    AdvanceOptions advanceOptions = AdvanceOptions::none;
    /// SetLanguage: the language of the button (an index of the manager's list).
    int LocalizationIndex = 0;
    /// SetLanguage: when a language is already remembered, apply it as soon as the button is set up.
    bool rememberConfiguration = false;
    /// SetLanguage: raised after the language is chosen.
    uv::EventHook OnLanguageSelection;
    /// CustomEvents: raise the event when the button is set up if it was clicked in an earlier run.
    bool triggerAutomatically = false;
    /// CustomEvents: the number of the custom event.
    int triggerIndex = 0;
    uv::EventHook OnCustomEvent;
    /// CustomComponent: hand every text of `keys` instead of the text of `key`.
    bool multipleStrings = false;
    ForCustomComponentClass ForCustomComponent;

    template <class V>
    void fields(V& v)
    {
        v("AffectedComponents", AffectedComponents);
        v("key", key);
        v("keys", keys);
        v("useAdvanceOptions", useAdvanceOptions);
        v("advanceOptions", advanceOptions);
        v("LocalizationIndex", LocalizationIndex);
        v("rememberConfiguration", rememberConfiguration);
        v("OnLanguageSelection", OnLanguageSelection);
        v("triggerAutomatically", triggerAutomatically);
        v("triggerIndex", triggerIndex);
        v("OnCustomEvent", OnCustomEvent);
        v("multipleStrings", multipleStrings);
        v("ForCustomComponent", ForCustomComponent);
    }
    static void operations(uv::Operations<LocalizationObject>& ops);

    /// Shows the localized content now (other code calls it after changing `key`); a ButtonUI also
    /// gets its click actions (once) and its set-up actions.
    void SetLocalizedObject();
    /// Forgets the remembered language ("VQLocalizationIndex" and "VQLanguage").
    void ClearLanguageSelection();
    /// Forgets that this object's custom event happened.
    void ClearCustomEventTrigger();

protected:
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    /// Shows the texts in the current language (what a language change does).
    void ShowTexts();
    void ShowImage(LocalizationManager* manager);
    void SetUpButton(LocalizationManager& manager);
    /// The label of the object's first child, or none.
    uv::Label* CaptionLabel() const;
    LocalizationManager* Manager();

    bool clickAdded_ = false;
    uv::ListenerId languageListener_;
};

}  // namespace Corvanel::Localization

namespace uv {
template <>
struct EnumNames<Corvanel::Localization::Components> {
    static constexpr EnumName<Corvanel::Localization::Components> kNames[] = {
        {"Text", Corvanel::Localization::Components::Text},
        {"ButtonUI", Corvanel::Localization::Components::ButtonUI},
        {"Image", Corvanel::Localization::Components::Image},
        {"CustomComponent", Corvanel::Localization::Components::CustomComponent},
    };
};
template <>
struct EnumNames<Corvanel::Localization::AdvanceOptions> {
    static constexpr EnumName<Corvanel::Localization::AdvanceOptions> kNames[] = {
        {"SetLanguage", Corvanel::Localization::AdvanceOptions::SetLanguage},
        {"CustomEvents", Corvanel::Localization::AdvanceOptions::CustomEvents},
        {"none", Corvanel::Localization::AdvanceOptions::none},
    };
};
}  // namespace uv
