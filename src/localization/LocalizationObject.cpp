/*
 * Connects an interface object to the loaded language and, for buttons, to the actions that change
 * it. Start and later activations go through SetLocalizedObject, which shows the content and then
 * sets up a button; a language change runs ShowTexts alone, so it never repeats the set-up.
 * B_alreadyStart separates the first run from later ones, and clickAdded_ keeps the click actions
 * from being added twice. Texts come from the current manager or, without one, from the free
 * functions Text and FindText. The remembered language and custom events live in the shared
 * preferences, which the manager writes and the Clear methods here erase.
 */
#include "localization/LocalizationObject.h"

#include "localization/ContentNames.h"
#include "localization/LocalizationManager.h"
#include "localization/Text.h"
#include "platform/content/content_error.h"
#include "platform/content/packaged.h"
#include "platform/content/prefs.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/render/render.h"

namespace Corvanel::Localization {

UV_REGISTER_COMPONENT(LocalizationObject);

namespace {

/// The text of a key from the manager, or from the fallback language without one.
std::string TextOf(LocalizationManager* manager, std::string_view key)
{
    return manager != nullptr ? manager->GetLocalizationValue(key) : Text(key);
}

std::optional<std::string> FindTextOf(LocalizationManager* manager, std::string_view key)
{
    return manager != nullptr ? manager->FindText(key) : FindText(key);
}

void SavePrefs(uv::Prefs& prefs)
{
    const uv::files::WriteResult r = prefs.Save();
    if (!r.ok) uv::log::Warn("LocalizationObject: could not save the preferences: " + r.reason);
}

// Has to match the key LocalizationManager::CustomEventTrigger writes; index 7 gives
// "CustomEventTrigger7".
std::string CustomEventKey(int index) { return std::string(kCustomEventKey) + std::to_string(index); }

}  // namespace

void LocalizationObject::operations(uv::Operations<LocalizationObject>& ops)
{
    ops.Add("SetLocalizedObject", &LocalizationObject::SetLocalizedObject);
    ops.Add("ClearLanguageSelection", &LocalizationObject::ClearLanguageSelection);
    ops.Add("ClearCustomEventTrigger", &LocalizationObject::ClearCustomEventTrigger);
}

LocalizationManager* LocalizationObject::Manager()
{
    // Looks for the current manager again whenever the handle is empty, so an object that started
    // before the manager existed still finds it later.
    if (LM.Get() == nullptr) LM = uv::Ref<LocalizationManager>(LocalizationManager::current());
    return LM.Get();
}

void LocalizationObject::Start()
{
    LM = uv::Ref<LocalizationManager>(LocalizationManager::current());
    SetLocalizedObject();
    // Set last on purpose: SetUpButton reads it as false during the first run, and until then the
    // language listener does nothing, even if the set-up itself loads a language.
    B_alreadyStart = true;
}

void LocalizationObject::OnEnable()
{
    LM = uv::Ref<LocalizationManager>(LocalizationManager::current());
    // An id already held means the listener is registered, and a second one would show every text
    // twice per change.
    if (!languageListener_) {
        // The listener captures a handle and tests it on each call, instead of relying on a bare
        // pointer to this object.
        uv::Ref<LocalizationObject> self(this);
        languageListener_ = LocalizationManager::LanguageChanged().Add([self] {
            if (LocalizationObject* o = self.Get(); o != nullptr && o->B_alreadyStart) o->ShowTexts();
        });
    }
    // On the first activation Start does the showing. Later ones must show again, because the
    // language may have changed while the object was disabled and not listening.
    if (B_alreadyStart) SetLocalizedObject();
}

void LocalizationObject::OnDisable()
{
    // Ends the updates while disabled; OnEnable catches up with whatever was missed.
    LocalizationManager::LanguageChanged().Remove(languageListener_);
}

uv::Label* LocalizationObject::CaptionLabel() const
{
    const uv::Object& object = GetObject();
    // Only the first child is looked at, so the caption must come first among a button's children.
    // An object without children has no caption, and ShowTexts then skips it.
    const uv::Object* child = object.ChildCount() > 0 ? object.Child(0) : nullptr;
    return child != nullptr ? child->GetComponent<uv::Label>() : nullptr;
}

void LocalizationObject::ShowTexts()
{
    LocalizationManager* manager = Manager();
    switch (AffectedComponents) {
        case Components::Text:
            if (key.empty()) return;
            if (uv::Label* label = GetComponent<uv::Label>()) label->SetText(TextOf(manager, key));
            return;
        case Components::Image:
            if (key.empty()) return;
            ShowImage(manager);
            return;
        case Components::CustomComponent:
            if (multipleStrings) {
                // One call per key, in list order. A key without a text still makes a call, with
                // the replacement text, so the receiver can count on as many calls as there are
                // keys.
                for (const std::string& k : keys) ForCustomComponent.Invoke(TextOf(manager, k));
            } else if (!key.empty()) {
                ForCustomComponent.Invoke(TextOf(manager, key));
            }
            return;
        case Components::ButtonUI:
            if (uv::Label* caption = CaptionLabel()) {
                if (advanceOptions == AdvanceOptions::SetLanguage) {
                    // A language keeps its own name in every language.
                    const std::vector<std::string> names =
                        manager != nullptr ? manager->LanguageNames() : std::vector<std::string>{};
                    // Without a manager the list of names is empty, so this test also covers that
                    // case and the caption stays as it is. The index may also be that of the test
                    // language, where it is listed.
                    if (LocalizationIndex >= 0 && LocalizationIndex < static_cast<int>(names.size()))
                        caption->SetText(names[static_cast<size_t>(LocalizationIndex)]);
                } else if (!key.empty()) {
                    caption->SetText(TextOf(manager, key));
                }
            }
            return;
    }
}

void LocalizationObject::ShowImage(LocalizationManager* manager)
{
    auto* image = GetComponent<uv::Image>();
    if (image == nullptr) return;
    // Asks for an optional and not through TextOf, which would return the replacement text for a
    // missing key and have it taken for a path.
    const std::optional<std::string> path = FindTextOf(manager, key);
    const std::string where = "LocalizationObject on " + GetObject().Name() + ": ";
    if (!path) {
        uv::log::Warn(where + "no sprite for key \"" + key + "\"; the image keeps its sprite");
        return;
    }
    if (!IsPackagedRelativePath(*path)) {
        uv::log::Warn(where + "\"" + *path + "\" (key \"" + key +
                      "\") is not a path inside the content; the image keeps its sprite");
        return;
    }
    try {
        // Called only for the exception it throws when the sheet cannot be used; the size is
        // ignored. It runs before the image is touched, so a failure leaves the old sprite whole.
        uv::render::SheetSize(*path);
    } catch (const uv::ContentError& e) {
        uv::log::Warn(where + "key \"" + key + "\": " + e.what() + "; the image keeps its sprite");
        return;
    }
    // Starts from a copy so that the sprite's other settings survive. The rectangle is reset
    // because its numbers belonged to the old sheet.
    uv::Sprite sprite = image->sprite;
    sprite.sheet = *path;
    sprite.x = sprite.y = sprite.w = sprite.h = 0;
    image->sprite = sprite;
}

void LocalizationObject::SetLocalizedObject()
{
    const bool languageButton = AffectedComponents == Components::ButtonUI && advanceOptions == AdvanceOptions::SetLanguage;
    // A language button needs no key: its caption is the language's own name.
    if (key.empty() && !multipleStrings && !languageButton) return;
    // Content is shown before the manager is needed, so a button without one still gets its
    // caption from the fallback texts when it has a key.
    ShowTexts();
    if (AffectedComponents == Components::ButtonUI) {
        if (LocalizationManager* manager = Manager())
            SetUpButton(*manager);
        else
            uv::log::Warn("LocalizationObject on " + GetObject().Name() + ": no localization manager; the button does nothing");
    }
}

void LocalizationObject::SetUpButton(LocalizationManager& manager)
{
    uv::Button* button = GetComponent<uv::Button>();
    uv::Ref<LocalizationObject> self(this);
    // Without a button component the flag stays false, so a later activation can still add the
    // actions once there is one.
    const bool addClick = !clickAdded_ && button != nullptr;
    if (addClick) clickAdded_ = true;
    switch (advanceOptions) {
        case AdvanceOptions::none: return;
        case AdvanceOptions::SetLanguage: {
            if (addClick) {
                // Reads LocalizationIndex at the moment of the click, so a value changed after the
                // set-up counts. The manager is looked up then too.
                button->onClick.AddListener([self] {
                    LocalizationObject* o = self.Get();
                    if (o == nullptr) return;
                    if (LocalizationManager* m = o->Manager()) m->ChooseLanguage(o->LocalizationIndex);
                });
            }
            const bool remembered = uv::Prefs::Shared().HasKey(kIndexKey);
            if (rememberConfiguration && remembered) {
                // A language chosen in an earlier run: apply it at once (a first-start language
                // screen moves on by itself).
                if (!B_alreadyStart) {
                    // Loads the remembered language, which need not be the one this button stands
                    // for. Doing so only in the first run keeps a later activation from loading
                    // again and raising OnLanguageSelection again.
                    manager.LoadDefault();
                    OnLanguageSelection.Invoke();
                }
                return;
            }
            if (addClick) {
                // A separate action added after the one that loads the language, for listeners
                // that expect the choice to be made already.
                button->onClick.AddListener([self] {
                    if (LocalizationObject* o = self.Get()) o->OnLanguageSelection.Invoke();
                });
            }
            return;
        }
        case AdvanceOptions::CustomEvents: {
            if (addClick) {
                button->onClick.AddListener([self] {
                    LocalizationObject* o = self.Get();
                    if (o == nullptr) return;
                    o->OnCustomEvent.Invoke();
                    if (LocalizationManager* m = o->Manager()) m->CustomEventTrigger(o->triggerIndex);
                });
            }
            // The click action stores this key through the manager. With triggerIndex 2, a click
            // writes "CustomEventTrigger2", and a later set-up that finds it raises the event
            // without a click.
            if (triggerAutomatically && uv::Prefs::Shared().HasKey(CustomEventKey(triggerIndex))) OnCustomEvent.Invoke();
            return;
        }
    }
}

void LocalizationObject::ClearLanguageSelection()
{
    uv::Prefs& prefs = uv::Prefs::Shared();
    // With nothing remembered there is nothing to erase, and the preferences are not saved
    // needlessly.
    if (!prefs.HasKey(kIndexKey)) return;
    // Both entries go together because SaveDefault writes them together. The loaded texts stay;
    // the next LoadDefault finds no index and takes the first language.
    prefs.DeleteKey(kIndexKey);
    prefs.DeleteKey(kLanguageKey);
    SavePrefs(prefs);
}

void LocalizationObject::ClearCustomEventTrigger()
{
    uv::Prefs& prefs = uv::Prefs::Shared();
    // The key depends on the number alone, so objects with the same triggerIndex share one memory,
    // and clearing it here clears it for all of them.
    const std::string k = CustomEventKey(triggerIndex);
    if (!prefs.HasKey(k)) return;
    prefs.DeleteKey(k);
    SavePrefs(prefs);
}

}  // namespace Corvanel::Localization
