/*
 * Loads one language at a time into LocalizedText and tells listeners about it. Every load goes
 * through ReadFile, which empties the map, checks the name, reads and parses the file, and, if
 * that worked, through Loaded, which notes the index and raises LanguageChanged. The index saved
 * in the shared preferences decides what LoadDefault loads, both when the first manager awakes and
 * when a lookup meets an empty map. Language indexes count the entries of currentsLanguages,
 * followed where it is listed by one test language made from the first file.
 */
#include "localization/LocalizationManager.h"

#include "localization/ContentNames.h"
#include "localization/PseudoLanguage.h"
#include "platform/content/packaged.h"
#include "platform/content/prefs.h"
#include "platform/core/log.h"
#include "platform/core/object.h"
#include "platform/core/world.h"

namespace Corvanel::Localization {

UV_REGISTER_COMPONENT(LocalizationManager);

namespace {

void SavePrefs()
{
    const uv::files::WriteResult r = uv::Prefs::Shared().Save();
    if (!r.ok) uv::log::Warn("LocalizationManager: could not save the language preference: " + r.reason);
}

}  // namespace

void LocalizationManager::operations(uv::Operations<LocalizationManager>& ops)
{
    ops.Add("LoadTextFile", &LocalizationManager::LoadTextFile);
    ops.Add("LoadDefault", &LocalizationManager::LoadDefault);
    ops.Add("SaveDefault", &LocalizationManager::SaveDefault);
    ops.Add("CustomEventTrigger", &LocalizationManager::CustomEventTrigger);
    ops.Add("ChooseLanguage", &LocalizationManager::ChooseLanguage);
}

uv::Event<>& LocalizationManager::LanguageChanged()
{
    // One event shared by all managers and created on first use, so a listener can be added before
    // a manager exists and stays when the manager is replaced.
    static uv::Event<> event;
    return event;
}

void LocalizationManager::Awake()
{
    LocalizationManager* now = current_.Get();
    if (now != nullptr && now != this) {
        // A later manager leaves before it marks its object persistent or loads anything, so the
        // current one and its texts are untouched.
        GetObject().GetWorld().Destroy(this);
        return;
    }
    // Must come before LoadDefault: that load raises LanguageChanged, and listeners may ask for
    // current() while it runs.
    current_ = this;
    GetObject().GetWorld().MarkPersistent(&GetObject());
    LoadDefault();
}

void LocalizationManager::OnDestroy()
{
    // A surplus manager being destroyed must not clear the handle to the one in use.
    if (current_.Get() == this) current_ = uv::Ref<LocalizationManager>();
}

bool LocalizationManager::ReadFile(FileTypes type, const std::string& fileName)
{
    // Cleared before the first check, so every failing path below leaves an empty map instead of
    // the previous language's texts. CurrentIndex() is not touched here.
    LocalizedText.clear();
    // Checked before the name is joined to the folder, because the joined path is what gets read.
    if (!IsPlainFileName(fileName)) {
        uv::log::Error("LocalizationManager: language file name \"" + fileName +
                       "\" refused: only a plain file name inside " + std::string(kLanguageFolder) + " is read");
        return false;
    }
    const std::string path = std::string(kLanguageFolder) + fileName;
    const std::optional<std::string> text = uv::packaged::ReadText(path);
    if (!text) {
        uv::log::Error("LocalizationManager: language file " + path + " not found; no texts loaded");
        return false;
    }
    ParsedLanguage parsed = ParseLanguage(type, path, *text);
    for (const std::string& w : parsed.warnings) uv::log::Warn("LocalizationManager: " + w);
    if (!parsed.error.empty()) {
        uv::log::Error("LocalizationManager: " + parsed.error);
        return false;
    }
    LocalizedText = std::move(parsed.texts);
    return true;
}

void LocalizationManager::Loaded(int index)
{
    currentIndex_ = index;
    // Set around the listeners only, so that FindText can tell a lookup made by a listener from an
    // ordinary one.
    announcing_ = true;
    LanguageChanged().Invoke();
    announcing_ = false;
}

void LocalizationManager::LoadNamed(FileTypes type, const std::string& fileName)
{
    if (!ReadFile(type, fileName)) return;
    // Stays -1 when the file is not one of the listed languages; the texts are loaded and
    // announced all the same. If several entries name the same file, the first one counts.
    int index = -1;
    for (size_t i = 0; i < currentsLanguages.size(); ++i) {
        if (currentsLanguages[i].S_FileName == fileName) {
            index = static_cast<int>(i);
            break;
        }
    }
    Loaded(index);
}

void LocalizationManager::LoadTextFile(const std::string& fileName)
{
    if (const std::optional<FileTypes> type = FileTypeOf(fileName)) LoadNamed(*type, fileName);
}

void LocalizationManager::LoadLocalizationTextJson(const std::string& fileName) { LoadNamed(FileTypes::Json, fileName); }
void LocalizationManager::LoadLocalizationTextStrings(const std::string& fileName) { LoadNamed(FileTypes::Strings, fileName); }
void LocalizationManager::LoadLocalizationTextCSV(const std::string& fileName) { LoadNamed(FileTypes::CSV, fileName); }

std::optional<std::string> LocalizationManager::FindText(std::string_view key)
{
    // A file such as {"LI_Items": []} loads without error yet leaves the map empty. Without the
    // announcing_ test, a listener's lookup would load the default language, which would call the
    // listener again, without end if that file is the default one.
    if (LocalizedText.empty() && !announcing_) LoadDefault();
    const auto it = LocalizedText.find(key);
    if (it == LocalizedText.end()) return std::nullopt;
    return it->second;
}

std::string LocalizationManager::GetLocalizationValue(std::string_view key)
{
    // Only a missing key gives the replacement; a key whose text is empty gives that empty text.
    return FindText(key).value_or(S_MissingTextString);
}

int LocalizationManager::LanguageCount() const
{
    const int count = static_cast<int>(currentsLanguages.size());
    // The test language is made from the first file, so an empty list offers none. With 3 files it
    // makes the count 4 and takes index 3.
    return count + (kPseudoLanguageListed && count > 0 ? 1 : 0);
}

std::vector<std::string> LocalizationManager::LanguageNames() const
{
    std::vector<std::string> names;
    for (const LanguageFile& language : currentsLanguages) names.push_back(language.S_Name);
    if (LanguageCount() > static_cast<int>(currentsLanguages.size())) names.emplace_back(kPseudoLanguageName);
    return names;
}

bool LocalizationManager::LoadLanguage(int index)
{
    if (index < 0 || index >= LanguageCount()) {
        uv::log::Error("LocalizationManager: no language " + std::to_string(index) + " (the list has " +
                       std::to_string(LanguageCount()) + ")");
        return false;
    }
    // The range check above leaves just one index past the real entries, the test language. With 3
    // files, index 3 therefore reads the file of entry 0.
    const bool pseudo = index >= static_cast<int>(currentsLanguages.size());
    const LanguageFile& file = currentsLanguages[pseudo ? 0 : static_cast<size_t>(index)];
    const std::optional<FileTypes> type = FileTypeOf(file.S_FileName);
    if (!type) {
        uv::log::Error("LocalizationManager: language " + file.S_Name + ": \"" + file.S_FileName +
                       "\" is not a .json, .strings or .csv file");
        return false;
    }
    if (!ReadFile(*type, file.S_FileName)) return false;
    if (pseudo) {
        // Rewrites the values in place before Loaded runs, so listeners see only the altered
        // texts.
        for (auto& [key, text] : LocalizedText) text = Pseudolocalize(text);
    }
    Loaded(index);
    return true;
}

void LocalizationManager::ChooseLanguage(int index)
{
    // An index is remembered only after its load succeeded, so a broken file does not replace the
    // last working choice.
    if (LoadLanguage(index)) SaveDefault(index);
}

void LocalizationManager::LoadDefault()
{
    if (LanguageCount() == 0) {
        uv::log::Error("LocalizationManager: no languages in the list; no texts loaded");
        return;
    }
    uv::Prefs& prefs = uv::Prefs::Shared();
    int index = 0;
    // Without a saved index the first language is loaded and nothing is written, so
    // HasKey(kIndexKey) keeps meaning that a language has been remembered.
    if (prefs.HasKey(kIndexKey)) {
        // The fallback of -1 lies outside the list and so leads into the repair below.
        index = prefs.GetInt(kIndexKey, -1);
        if (index < 0 || index >= LanguageCount()) {
            uv::log::Warn("LocalizationManager: the remembered language " + std::to_string(index) +
                          " is not in the list any more; back to " + currentsLanguages.front().S_Name);
            index = 0;
            SaveDefault(0);
        }
    }
    LoadLanguage(index);
}

void LocalizationManager::SaveDefault(int index)
{
    // The same list serves for the range check and for the name, so the saved index and name
    // belong together.
    const std::vector<std::string> names = LanguageNames();
    if (index < 0 || index >= static_cast<int>(names.size())) {
        uv::log::Error("LocalizationManager: language " + std::to_string(index) + " not remembered: not in the list");
        return;
    }
    uv::Prefs& prefs = uv::Prefs::Shared();
    prefs.SetInt(kIndexKey, index);
    prefs.SetString(kLanguageKey, names[static_cast<size_t>(index)]);
    SavePrefs();
}

void LocalizationManager::CustomEventTrigger(int number)
{
    // LocalizationObject builds the same key to test for the event and to forget it, so both
    // places must change together.
    uv::Prefs::Shared().SetInt(std::string(kCustomEventKey) + std::to_string(number), 1);
    SavePrefs();
}

}  // namespace Corvanel::Localization
