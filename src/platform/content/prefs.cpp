/*
 * Keeps preferences in memory as a map and moves them to and from a flat JSON file. Load fills the
 * map through Parse or, when the content will not do, leaves it empty and records the damage in
 * damagedBytes_. The setters raise dirty_ only on a real change, and Save writes nothing until
 * then; it sets the damaged file aside first and replaces the store file last. The reason given to
 * RefuseWrites holds for all Prefs objects at once.
 */
#include "platform/content/prefs.h"

#include <limits>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "platform/core/log.h"

namespace uv {
namespace {

struct NotFlat : std::runtime_error {
    NotFlat() : std::runtime_error("nested value") {}
};

// Reads the store's file content; nullopt (with `why`) when it is not a flat object of integers and
// strings.
std::optional<std::map<std::string, std::variant<int, std::string>, std::less<>>> Parse(
    const std::string& text, std::string& why)
{
    nlohmann::json doc;
    try {
        // Preferences are one flat object; refuse nesting while parsing instead of building it.
        doc =
            nlohmann::json::parse(text, [](int depth, nlohmann::json::parse_event_t event, nlohmann::json&) {
                // The outermost value starts at depth 0, so {"a":1} passes while {"a":{}} stops at
                // the inner brace, at depth 1. A flat top-level array gets through here and is
                // turned down by the is_object check.
                if (depth > 0 && (event == nlohmann::json::parse_event_t::object_start ||
                                  event == nlohmann::json::parse_event_t::array_start)) {
                    throw NotFlat();
                }
                return true;
            });
    } catch (const NotFlat&) {
        why = "a preference holds a nested value";
        return std::nullopt;
    } catch (const nlohmann::json::exception& e) {
        // The parser's message quotes the text it read; report only where it stopped.
        const auto* parse = dynamic_cast<const nlohmann::json::parse_error*>(&e);
        why = "not valid JSON" + (parse != nullptr ? " (at byte " + std::to_string(parse->byte) + ")" : "");
        return std::nullopt;
    }
    if (!doc.is_object()) {
        why = "not a JSON object";
        return std::nullopt;
    }
    std::map<std::string, std::variant<int, std::string>, std::less<>> values;
    for (const auto& [key, value] : doc.items()) {
        // The range is checked before get<int>, which would not report a number that does not fit:
        // 2147483647 is kept, 2147483648 is refused. One unfit value, be it 1.5, true or null,
        // rejects the whole file.
        if (value.is_string()) {
            values.emplace(key, value.get<std::string>());
        } else if (value.is_number_integer() && value >= std::numeric_limits<int>::min() &&
                   value <= std::numeric_limits<int>::max()) {
            values.emplace(key, value.get<int>());
        } else {
            why = "preference \"" + key + "\" is neither a 32-bit integer nor a string";
            return std::nullopt;
        }
    }
    return values;
}

std::string& PrefsWritesRefused()
{
    static std::string reason;
    return reason;
}

}  // namespace

void Prefs::RefuseWrites(std::string reason)
{
    PrefsWritesRefused() = std::move(reason);
}

Prefs::Prefs(std::filesystem::path file) : file_(std::move(file))
{
    Load();
}

// The path is worked out on each call and a changed one destroys the old store, so a returned
// reference must not be kept across a change of folder.
Prefs& Prefs::Shared()
{
    static std::unique_ptr<Prefs> shared;
    std::filesystem::path file = files::PersistentDataPath() / "prefs.json";
    if (!shared || shared->Path() != file) shared = std::make_unique<Prefs>(file);
    return *shared;
}

void Prefs::Load()
{
    values_.clear();
    damagedBytes_.reset();
    dirty_ = false;
    files::ReadResult read = files::ReadFile(file_, kMaxFileBytes);
    if (read.error == files::ReadError::NotFound) return;
    std::string why;
    if (read.ok()) {
        if (auto values = Parse(*read.bytes, why)) {
            values_ = std::move(*values);
            return;
        }
        // dirty_ is still false here, so Save leaves the damaged file alone until something
        // changes.
        damagedBytes_ = std::move(*read.bytes);
    } else {
        why = read.reason;
        // Unreadable (too large, an I/O error): keep whatever is there out of harm's way as well.
        damagedBytes_ = std::string();
    }
    log::Error("preferences file " + file_.string() + " is damaged (" + why +
               "); starting with empty preferences, the file is kept until a preference is saved");
}

// True for either type, so GetInt can still give its fallback for a key that exists.
bool Prefs::HasKey(std::string_view key) const
{
    return values_.find(key) != values_.end();
}

int Prefs::GetInt(std::string_view key, int fallback) const
{
    auto it = values_.find(key);
    if (it == values_.end()) return fallback;
    const int* value = std::get_if<int>(&it->second);
    return value != nullptr ? *value : fallback;
}

void Prefs::SetInt(std::string_view key, int value)
{
    auto it = values_.find(key);
    // The variant compares type as well as value: 5 over 5 changes nothing, 5 over the string "5"
    // does.
    if (it != values_.end() && it->second == std::variant<int, std::string>(value)) return;
    values_.insert_or_assign(std::string(key), value);
    dirty_ = true;
}

std::string Prefs::GetString(std::string_view key, std::string_view fallback) const
{
    auto it = values_.find(key);
    if (it == values_.end()) return std::string(fallback);
    const std::string* value = std::get_if<std::string>(&it->second);
    return value != nullptr ? *value : std::string(fallback);
}

void Prefs::SetString(std::string_view key, std::string_view value)
{
    auto it = values_.find(key);
    if (it != values_.end()) {
        const std::string* old = std::get_if<std::string>(&it->second);
        if (old != nullptr && *old == value) return;
    }
    values_.insert_or_assign(std::string(key), std::string(value));
    dirty_ = true;
}

void Prefs::DeleteKey(std::string_view key)
{
    auto it = values_.find(key);
    if (it == values_.end()) return;
    values_.erase(it);
    dirty_ = true;
}

files::WriteResult Prefs::Save()
{
    // An unchanged store reports success even while writes are refused.
    if (!dirty_) return files::WriteResult{true, {}};
    if (!PrefsWritesRefused().empty()) return files::WriteResult{false, file_.string() + ": not written: " + PrefsWritesRefused()};
    // Placed after the refusal check, so a refused save creates no folder either.
    if (!file_.parent_path().empty() && !files::CreateDirectory(file_.parent_path())) {
        return files::WriteResult{false, file_.parent_path().string() + ": cannot create the folder"};
    }
    if (damagedBytes_) {
        std::filesystem::path copy = file_;
        copy += ".damaged";
        // An unreadable file could not be read into memory; move it aside whole instead.
        files::WriteResult kept;
        // Empty means that the file was unreadable or zero bytes long; both are moved by rename,
        // which replaces an earlier copy. If the file has gone since, the other branch writes an
        // empty copy.
        if (damagedBytes_->empty() && files::Exists(file_)) {
            std::error_code ec;
            std::filesystem::rename(file_, copy, ec);
            kept = ec ? files::WriteResult{false, copy.string() + ": " + ec.message()}
                      : files::WriteResult{true, {}};
        } else {
            kept = files::WriteAllBytes(copy, *damagedBytes_);
        }
        if (!kept) {
            log::Error("preferences not saved: could not keep a copy of the damaged file: " + kept.reason);
            // Leaves dirty_ and damagedBytes_ set, so the store file is not overwritten and the
            // next Save tries again.
            return kept;
        }
        log::Warn("damaged preferences file kept as " + copy.string());
        // Cleared before the write below, so a retry after a failed write does not replace the
        // kept copy.
        damagedBytes_.reset();
    }
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [key, value] : values_) {
        // The init-capture gives the lambda a name it can capture, which C++17 does not allow for
        // a structured binding itself.
        std::visit([&doc, &key = key](const auto& v) { doc[key] = v; }, value);
    }
    // Text that is not valid UTF-8 gets replacement characters; the default handler would throw
    // from dump.
    files::WriteResult written =
        files::WriteAllBytes(file_, doc.dump(4, ' ', false, nlohmann::json::error_handler_t::replace));
    // On failure dirty_ stays set, so the next Save writes again, even if only the folder flush
    // failed.
    if (written) {
        dirty_ = false;
    } else {
        log::Error("preferences not saved: " + written.reason);
    }
    return written;
}

}  // namespace uv
