/*
 * Turns the text of one language file into a ParsedLanguage, with one parsing function per format
 * behind a switch on the file type. Each parser hands its pairs to a Collector, which applies the
 * shared rules on empty and repeated keys and words the messages, and ends by taking the result
 * out of it. The two line-based formats cut the text with SplitLines first and report line numbers
 * counted from 1, while JSON reports an item's index counted from 0. Lines are views into the
 * caller's text until the Collector copies a key and its text into the map.
 */
#include "localization/LanguageParsers.h"

#include <nlohmann/json.hpp>

#include "localization/LocalizationData.h"
#include "platform/content/content_error.h"
#include "platform/content/fields.h"

namespace Corvanel::Localization {

namespace {

constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";

std::string_view WithoutByteOrderMark(std::string_view text)
{
    // A text shorter than the mark is no special case: substr then gives fewer than three bytes,
    // which compare unequal.
    if (text.substr(0, kByteOrderMark.size()) == kByteOrderMark) text.remove_prefix(kByteOrderMark.size());
    return text;
}

bool IsBlank(std::string_view line)
{
    // An empty line counts as blank too, because the search finds nothing in it.
    return line.find_first_not_of(" \t") == std::string_view::npos;
}

/// Collects the pairs of one file: the first text of a key wins, and every refusal is a warning.
class Collector {
public:
    // Keeps only a view of the name, so the caller's string must outlive the Collector.
    explicit Collector(std::string_view file) : file_(file) {}

    void Warn(const std::string& where, const std::string& what)
    {
        result_.warnings.push_back(std::string(file_) + ":" + where + ": " + what);
    }
    void Add(const std::string& where, std::string_view key, std::string_view text)
    {
        if (key.empty()) {
            Warn(where, "empty key; skipped");
            return;
        }
        // TextMap compares with std::less<>, so this lookup takes the view as it is, and a
        // std::string is built only for a key that is really added.
        if (result_.texts.find(key) != result_.texts.end()) {
            Warn(where, "key \"" + std::string(key) + "\" given again; its first text is kept");
            return;
        }
        result_.texts.emplace(std::string(key), std::string(text));
    }
    void Fail(const std::string& what)
    {
        // Drops pairs already collected, which keeps the promise that a set error means empty
        // texts. Warnings stay.
        result_.texts.clear();
        result_.error = std::string(file_) + ": " + what;
    }
    // Moves the result out, so it has to be the last call on a Collector.
    ParsedLanguage Take() { return std::move(result_); }

private:
    std::string_view file_;
    ParsedLanguage result_;
};

}  // namespace

std::vector<std::string_view> SplitLines(std::string_view text)
{
    text = WithoutByteOrderMark(text);
    std::vector<std::string_view> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string_view::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
    }
    return lines;
}

ParsedLanguage ParseJson(std::string_view file, std::string_view text)
{
    Collector out(file);
    // With exceptions switched off, a syntax error comes back as a discarded value, which is
    // tested next.
    const uv::Json root = uv::Json::parse(WithoutByteOrderMark(text), nullptr, false);
    if (root.is_discarded()) {
        out.Fail("not readable as JSON; no texts loaded");
        return out.Take();
    }
    const auto items = root.is_object() ? root.find("LI_Items") : root.end();
    // The order of the tests matters: items may be dereferenced only once the root is known to be
    // an object that has the entry.
    if (!root.is_object() || items == root.end() || !items->is_array()) {
        out.Fail("no \"LI_Items\" list of texts; no texts loaded");
        return out.Take();
    }
    uv::ReadContext context;
    context.file = std::string(file);
    for (size_t i = 0; i < items->size(); ++i) {
        const std::string where = "LI_Items/" + std::to_string(i);
        LocalizationItem item;
        // The catch sits inside the loop so that one malformed item costs only itself.
        try {
            uv::ReadRecord((*items)[i], item, context, "/" + where);
        } catch (const uv::ContentError& e) {
            out.Warn(where, std::string("not a key and a text (") + e.what() + "); skipped");
            continue;
        }
        out.Add(where, item.key, item.value);
    }
    return out.Take();
}

ParsedLanguage ParseStrings(std::string_view file, std::string_view text)
{
    Collector out(file);
    const auto lines = SplitLines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        if (line.empty() || line.front() != '"') continue;
        // Positions of the first four quotation marks: around the key, then around the text. In
        // "a" = "b"; they are 0, 2, 6 and 8, so the key is one character from 1 and the text one
        // character from 7. What stands between the second and third mark is not checked.
        size_t quotes[4];
        size_t found = 0;
        for (size_t i = 0; i < line.size() && found < 4; ++i) {
            if (line[i] == '"') quotes[found++] = i;
        }
        if (found < 4) {
            out.Warn(std::to_string(n + 1), "needs a quoted key and a quoted text; skipped");
            continue;
        }
        out.Add(std::to_string(n + 1), line.substr(quotes[0] + 1, quotes[1] - quotes[0] - 1),
                line.substr(quotes[2] + 1, quotes[3] - quotes[2] - 1));
    }
    return out.Take();
}

ParsedLanguage ParseCsv(std::string_view file, std::string_view text)
{
    Collector out(file);
    const auto lines = SplitLines(text);
    for (size_t n = 0; n < lines.size(); ++n) {
        const std::string_view line = lines[n];
        const std::string where = std::to_string(n + 1);
        if (IsBlank(line)) {
            out.Warn(where, "blank line; skipped");
            continue;
        }
        const size_t first = line.find(';');
        if (first == std::string_view::npos) {
            out.Warn(where, "no ';' between key and text; skipped");
            continue;
        }
        const size_t second = line.find(';', first + 1);
        // Without a second ';' the text runs to the end of the line. "k;v;note" has them at 1 and
        // 3, which gives "v"; "k;" gives an empty text, which is kept. Spaces around either field
        // are not trimmed.
        const std::string_view value =
            line.substr(first + 1, second == std::string_view::npos ? std::string_view::npos : second - first - 1);
        out.Add(where, line.substr(0, first), value);
    }
    return out.Take();
}

ParsedLanguage ParseLanguage(FileTypes type, std::string_view file, std::string_view text)
{
    switch (type) {
        case FileTypes::Json: return ParseJson(file, text);
        case FileTypes::Strings: return ParseStrings(file, text);
        case FileTypes::CSV: return ParseCsv(file, text);
    }
    return {};
}

}  // namespace Corvanel::Localization
