#pragma once
// The texts of the player's language: a map from key to text, loaded from one file of
// content/languages/ (JSON, strings or CSV, told by the file's ending; see LanguageParsers.h).
//
// One manager lives for the whole run on the game manager's persistent object; the first one
// created becomes current() and a later one removes itself. It starts with the language the player
// chose last (the preference "VQLocalizationIndex"), or the first of the list. Choosing a language
// (the settings, the pause menu, a language button) loads it and remembers it (SaveDefault).
//
// Every successful load raises LanguageChanged() once, so that whatever shows a text (every
// enabled LocalizationObject) shows it in the new language at once.
//
// Bad data never stops the game: a missing or broken file is one error naming it and leaves the
// map empty (every lookup then gives S_MissingTextString); a remembered language that is no longer
// in the list falls back to the first and the preference is rewritten; a language file name that
// is not a plain name inside content/languages/ is refused.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "localization/LanguageFile.h"
#include "localization/LanguageParsers.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"
#include "platform/core/event.h"
#include "platform/core/handle.h"

namespace Corvanel::Localization {

/// The packaged folder of the language files.
inline constexpr std::string_view kLanguageFolder = "languages/";
/// The preference keys.
inline constexpr std::string_view kIndexKey = "VQLocalizationIndex";
inline constexpr std::string_view kLanguageKey = "VQLanguage";
inline constexpr std::string_view kCustomEventKey = "CustomEventTrigger";
/// The text of a key the language does not have.
inline constexpr std::string_view kMissingText = "<String Not Found>";

class LocalizationManager : public uv::Component {
public:
    /// The languages offered, in the order the lists show them.
    std::vector<LanguageFile> currentsLanguages;
    /// Key to text of the loaded language (replaced by every load).
    TextMap LocalizedText;
    /// What a missing key gives.
    std::string S_MissingTextString{kMissingText};

    template <class V>
    void fields(V& v)
    {
        v("currentsLanguages", currentsLanguages);
        v("S_MissingTextString", S_MissingTextString);
    }
    static void operations(uv::Operations<LocalizationManager>& ops);

    /// The current manager, or none.
    static LocalizationManager* current() { return current_.Get(); }

    /// Loads content/languages/<fileName> with the parser its ending names; another ending changes
    /// nothing. A name that is not plain (IsPlainFileName) is refused with an error.
    void LoadTextFile(const std::string& fileName);
    /// The three parsers (each replaces the map, also when the file is missing).
    void LoadLocalizationTextJson(const std::string& fileName);
    void LoadLocalizationTextStrings(const std::string& fileName);
    void LoadLocalizationTextCSV(const std::string& fileName);

    /// The text of `key`, or S_MissingTextString. An empty map first loads the default language.
    std::string GetLocalizationValue(std::string_view key);
    /// The text of `key`, or none when the language lacks it (an empty map first loads as above).
    std::optional<std::string> FindText(std::string_view key);
    /// Loads the remembered language, or the first; a remembered index that is not in the list
    /// any more gives the first language and the preference is rewritten.
    void LoadDefault();
    /// Remembers language `index` (its index and its name); an index out of the list is refused.
    void SaveDefault(int index);
    /// Marks custom event `number` as happened (the preference "CustomEventTrigger<number>" = 1).
    void CustomEventTrigger(int number);

    /// Loads language `index` of LanguageNames(); false, and nothing changes, when out of range.
    bool LoadLanguage(int index);
    /// Loads language `index` and remembers it: what a player's choice does.
    void ChooseLanguage(int index);
    /// The index of the language loaded last (in LanguageNames()), or -1 before any.
    int CurrentIndex() const { return currentIndex_; }
    /// The display names of the languages offered: currentsLanguages, then in debug builds the test
    /// language (PseudoLanguage.h).
    std::vector<std::string> LanguageNames() const;
    int LanguageCount() const;

    /// Raised once after every successful load, by whichever manager loaded.
    static uv::Event<>& LanguageChanged();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    /// Replaces the map with the texts of a file; true when the file was read.
    bool ReadFile(FileTypes type, const std::string& fileName);
    /// Loads a file by name (any of the public loads) and reports it.
    void LoadNamed(FileTypes type, const std::string& fileName);
    /// Notes the language now loaded and raises LanguageChanged().
    void Loaded(int index);

    static inline uv::Ref<LocalizationManager> current_;
    int currentIndex_ = -1;
    /// True while LanguageChanged() runs: a listener's lookup in an empty language must not load
    /// (and announce) the default language again.
    bool announcing_ = false;
};

}  // namespace Corvanel::Localization
