/*
 * Looks up texts by key and fills in their numbered placeholders. A lookup goes to the current
 * LocalizationManager if there is one, otherwise to a map parsed from the packaged fallback file
 * and kept in static storage. Format is independent of both and works on whatever text it is
 * given.
 */
#include "localization/Text.h"

#include <vector>

#include "localization/LanguageParsers.h"
#include "localization/LocalizationManager.h"
#include "platform/content/packaged.h"
#include "platform/core/log.h"

namespace Corvanel::Localization {

namespace {

/// The fallback language, read again only when the content folder changes (tests move it).
const TextMap& FallbackTexts()
{
    static std::string root;
    static TextMap texts;
    static bool read = false;
    const std::string now = uv::packaged::Root().string();
    if (!read || root != now) {
        // Set before the file is read, so a missing or broken file is logged once per content root
        // and not again at each lookup.
        read = true;
        root = now;
        texts.clear();
        const std::string path = std::string(kLanguageFolder) + std::string(kFallbackLanguageFile);
        if (const std::optional<std::string> file = uv::packaged::ReadText(path)) {
            ParsedLanguage parsed = ParseJson(path, *file);
            for (const std::string& w : parsed.warnings) uv::log::Warn("Text: " + w);
            if (!parsed.error.empty()) uv::log::Error("Text: " + parsed.error);
            // Taken over even when the parser reported an error, so whatever texts it returned can
            // still be found.
            texts = std::move(parsed.texts);
        } else {
            uv::log::Error("Text: " + path + " not found; texts show " + std::string(kMissingText));
        }
    }
    return texts;
}

}  // namespace

std::optional<std::string> FindText(std::string_view key)
{
    // The manager's answer is final: a key it lacks is not looked up in the fallback texts.
    if (LocalizationManager* manager = LocalizationManager::current()) return manager->FindText(key);
    const TextMap& texts = FallbackTexts();
    const auto it = texts.find(key);
    if (it == texts.end()) return std::nullopt;
    return it->second;
}

std::string Text(std::string_view key)
{
    if (LocalizationManager* manager = LocalizationManager::current()) return manager->GetLocalizationValue(key);
    return FindText(key).value_or(std::string(kMissingText));
}

std::string Format(std::string_view text, std::initializer_list<std::string_view> arguments)
{
    // An initializer_list has no index access, hence the copy; only the views are copied, not
    // their characters.
    const std::vector<std::string_view> args(arguments);
    std::string out;
    size_t i = 0;
    while (i < text.size()) {
        const size_t open = text.find('{', i);
        // The first "}" after the "{" ends the placeholder, so "{a{0}" is one piece with "a{0"
        // inside and is copied unchanged.
        const size_t close = open == std::string_view::npos ? open : text.find('}', open);
        if (close == std::string_view::npos) {
            out += text.substr(i);
            break;
        }
        out += text.substr(i, open - i);
        const std::string_view inside = text.substr(open + 1, close - open - 1);
        size_t n = 0;
        // One to three digits make a number. Longer runs are rejected here, so a wrapped n is not
        // used as an index.
        bool number = !inside.empty() && inside.size() < 4;
        for (const char c : inside) {
            if (c < '0' || c > '9') number = false;
            else n = n * 10 + static_cast<size_t>(c - '0');
        }
        if (number && n < args.size())
            out += args[n];
        else
            out += text.substr(open, close - open + 1);
        // Goes on behind the placeholder in the source text, so braces within an inserted argument
        // are not replaced in turn.
        i = close + 1;
    }
    return out;
}

}  // namespace Corvanel::Localization
