// Reading action assets from JSON text. Every mistake names the file, the place in it and what
// was expected there.
#include <cctype>
#include <charconv>
#include <cmath>
#include <algorithm>
#include <initializer_list>
#include <string_view>

#include <nlohmann/json.hpp>

#include "platform/content/content_error.h"
#include "platform/content/content_limits.h"
#include "platform/content/packaged.h"
#include "platform/core/world.h"
#include "platform/input/input.h"

namespace uv::input {

namespace {

using Json = nlohmann::json;

// The cast to unsigned char matters: std::tolower is undefined for negative values, which a plain
// char holding a non-ASCII byte can have. The readers below use the lowered text for comparing
// only; what goes into the asset keeps the spelling of the file.
std::string Lower(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return out;
}

// The result is a view into the caller's text, so it has to be copied into a string before that
// text goes away. Text of nothing but whitespace gives an empty view, which is how blank names get
// refused.
std::string_view Trim(std::string_view s)
{
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front()))) s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.remove_suffix(1);
    return s;
}

/// "Name(a=1,b=2)" split into its name and parameters.
struct NameAndParameters {
    std::string name;
    // In written order and with repeats kept. The readers walk the list from the front, so the
    // last of two equal keys wins.
    std::vector<std::pair<std::string, std::string>> parameters;
};

}  // namespace

// Walks the JSON from the root down: Read calls ReadMap, which calls ReadAction and ReadBinding,
// and then ReadScheme. Each level extends `where`, for example to "/maps/0/bindings/3", so that
// Fail can name the place. A map, action, binding or scheme joins its parent's list after its own
// checks have passed, and an error thrown midway frees the half-built asset through its
// unique_ptr.
struct AssetReader {
    std::string file;

    // `what` words the thing that should stand at `where`, mostly followed by what was found.
    // Callers depend on this not returning: after a failed check they would go on to use the
    // iterator, index or pointer it guards, as ParseList does with `eq + 1`.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const { throw ContentError(file, where, what); }

    static std::string Kind(const Json& j)
    {
        switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "true or false";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        // nlohmann keeps signed, unsigned and floating numbers as separate types; all three end
        // here.
        default: return "a number";
        }
    }

    // Has to run before the key readers below. On a value that is not an object, nlohmann's find
    // returns end(), so String, Bool and List would take it for an object that lacks the key. A
    // missing key is no error here; String handles the required ones.
    void Object(const Json& j, const std::string& where, std::initializer_list<const char*> keys) const
    {
        if (!j.is_object()) Fail(where, "an object, found " + Kind(j));
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            // The string_view makes this compare text; two const char pointers would compare
            // addresses.
            if (std::find(keys.begin(), keys.end(), std::string_view(key)) != keys.end()) continue;
            std::string list;
            for (const char* k : keys) list += (list.empty() ? "" : ", ") + std::string(k);
            Fail(where + "/" + key, "one of the keys " + list + ", found an unknown key");
        }
    }

    // A missing optional key and an empty string both give "", so callers cannot tell them apart.
    // `required` asks only that the key is present: "" still passes, which is why names get their
    // own Trim check and why a binding may have an empty path or action. A null counts as a wrong
    // type, not as a missing key.
    std::string String(const Json& obj, const char* key, const std::string& where, bool required = false) const
    {
        auto it = obj.find(key);
        if (it == obj.end()) {
            if (required) Fail(where + "/" + key, "a string (this key is required)");
            return {};
        }
        if (!it->is_string()) Fail(where + "/" + key, "a string, found " + Kind(*it));
        return it->get<std::string>();
    }

    bool Bool(const Json& obj, const char* key, const std::string& where) const
    {
        auto it = obj.find(key);
        if (it == obj.end()) return false;
        if (!it->is_boolean()) Fail(where + "/" + key, "true or false, found " + Kind(*it));
        return it->get<bool>();
    }

    // Null means the key is missing; an empty list still comes back as a list. The pointer reaches
    // into the parsed document, so it holds only while Read's `j` is alive.
    const Json* List(const Json& obj, const char* key, const std::string& where) const
    {
        auto it = obj.find(key);
        if (it == obj.end()) return nullptr;
        if (!it->is_array()) Fail(where + "/" + key, "a list, found " + Kind(*it));
        return &*it;
    }

    /// Splits "A(x=1,y=2);B" at ',' or ';' outside parentheses.
    std::vector<NameAndParameters> ParseList(std::string_view text, const std::string& where) const
    {
        std::vector<NameAndParameters> out;
        size_t i = 0;
        while (i < text.size()) {
            // For "A(x=1,y=2);B" the scan stops at the '(' at 1, finds the ')' at 9, and cuts
            // "x=1,y=2" into two parameters. It then goes on at 10, steps over the ';' and reads B
            // from 11.
            size_t start = i;
            while (i < text.size() && text[i] != '(' && text[i] != ',' && text[i] != ';') ++i;
            NameAndParameters item;
            item.name = std::string(Trim(text.substr(start, i - start)));
            if (i < text.size() && text[i] == '(') {
                // The first ')' closes the parameters, so parentheses cannot be nested.
                size_t close = text.find(')', i);
                if (close == std::string_view::npos) Fail(where, "a ')' closing the parameters of '" + item.name + "'");
                std::string_view params = text.substr(i + 1, close - i - 1);
                // Testing the trimmed rest lets "x=1," end cleanly after its last comma, while
                // "x=1,,y=2" fails below because its middle piece has no '='.
                while (!Trim(params).empty()) {
                    size_t comma = params.find(',');
                    std::string_view p = Trim(params.substr(0, comma));
                    // Only the first '=' splits, so "a=b=c" gives the value "b=c". An empty value
                    // is let through here and left to whoever reads the parameter.
                    size_t eq = p.find('=');
                    if (eq == std::string_view::npos || Trim(p.substr(0, eq)).empty())
                        Fail(where, "parameters of the form name=value in '" + item.name + "', found '" + std::string(p) + "'");
                    item.parameters.emplace_back(std::string(Trim(p.substr(0, eq))), std::string(Trim(p.substr(eq + 1))));
                    if (comma == std::string_view::npos) break;
                    params.remove_prefix(comma + 1);
                }
                i = close + 1;
                while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
                if (i < text.size() && text[i] != ',' && text[i] != ';')
                    Fail(where, "',' or ';' after the parameters of '" + item.name + "'");
            }
            if (item.name.empty() && !item.parameters.empty()) Fail(where, "a name before '('");
            // Empty items are dropped, so "A;;B" gives two entries and blank text gives none.
            // `item` is moved from here, after the last message that needs its name.
            if (!item.name.empty()) out.push_back(std::move(item));
            // At the end of the text this takes i one past the size, which is why the loops test
            // `i < text.size()` before they index.
            ++i;  // the separator
        }
        return out;
    }

    float Number(const std::string& text, const std::string& what, const std::string& where) const
    {
        float v = 0;
        const char* end = text.data() + text.size();
        auto [ptr, ec] = std::from_chars(text.data(), end, v);
        // from_chars stops at the first character it cannot use, so comparing ptr with the end
        // refuses "0.5s". It also reads "inf" and "nan" as numbers, and isfinite turns those away.
        if (text.empty() || ec != std::errc() || ptr != end || !std::isfinite(v))
            Fail(where, what + ", found '" + text + "'");
        return v;
    }

    // Blank text gives a default Interaction, which is the case of an action without one.
    // "Hold(duration=0.4)" sets the kind and the duration and leaves pressPoint at its default.
    Interaction ReadInteractions(const std::string& text, const std::string& where) const
    {
        Interaction out;
        auto items = ParseList(text, where);
        if (items.empty()) return out;
        if (items.size() > 1) Fail(where, "at most one interaction, found " + std::to_string(items.size()));
        const auto& item = items[0];
        if (Lower(item.name) != "hold") Fail(where, "the interaction Hold, found '" + item.name + "'");
        out.kind = Interaction::Kind::Hold;
        for (const auto& [key, value] : item.parameters) {
            std::string k = Lower(key);
            if (k == "duration") {
                out.duration = Number(value, "Hold's duration as seconds above 0", where);
                // Number has only made sure of a finite value; the range is checked here, so "0"
                // and "-1" fail.
                if (!(out.duration > 0)) Fail(where, "Hold's duration as seconds above 0, found '" + value + "'");
            } else if (k == "presspoint") {
                out.pressPoint = Number(value, "Hold's pressPoint as a number above 0 and at most 1", where);
                if (!(out.pressPoint > 0 && out.pressPoint <= 1))
                    Fail(where, "Hold's pressPoint as a number above 0 and at most 1, found '" + value + "'");
            } else {
                Fail(where, "Hold's parameters duration and pressPoint, found '" + key + "'");
            }
        }
        return out;
    }

    void NoProcessors(const std::string& text, const std::string& where) const
    {
        if (!Trim(text).empty()) Fail(where, "no processors (none are supported), found '" + text + "'");
    }

    // The empty string in the table lets an action leave expectedControlType out. This only tests
    // the name: the action stores it as written.
    static bool KnownControlType(const std::string& t)
    {
        static const char* const kTypes[] = {"", "button", "axis", "analog", "digital", "integer", "double", "key",
                                             "vector2", "stick", "dpad", "vector3", "quaternion", "touch"};
        std::string lower = Lower(t);
        for (const char* k : kTypes) {
            if (lower == k) return true;
        }
        return false;
    }

    void ReadAction(const Json& j, const std::string& where, ActionMap& map) const
    {
        Object(j, where, {"name", "type", "id", "expectedControlType", "processors", "interactions", "initialStateCheck"});
        std::unique_ptr<Action> a(new Action());
        a->name_ = String(j, "name", where, true);
        if (Trim(a->name_).empty()) Fail(where + "/name", "an action name, found an empty one");
        // `map` holds the actions read so far, so of two equal names the later one is reported.
        if (map.FindAction(a->name_) != nullptr)
            Fail(where + "/name", "a name no other action of map '" + map.name_ + "' has, found '" + a->name_ + "' again");
        a->id_ = String(j, "id", where);
        std::string type = Lower(String(j, "type", where));
        if (type.empty() || type == "value") a->type_ = ActionType::Value;
        else if (type == "button") a->type_ = ActionType::Button;
        else if (type == "passthrough") a->type_ = ActionType::PassThrough;
        else Fail(where + "/type", "an action type Value, Button or PassThrough, found '" + String(j, "type", where) + "'");
        a->expectedControlType_ = String(j, "expectedControlType", where);
        if (!KnownControlType(a->expectedControlType_))
            Fail(where + "/expectedControlType",
                 "a control type such as Button, Axis, Vector2, Vector3 or Quaternion, found '" + a->expectedControlType_ + "'");
        NoProcessors(String(j, "processors", where), where + "/processors");
        a->interaction_ = ReadInteractions(String(j, "interactions", where), where + "/interactions");
        a->initialStateCheck_ = Bool(j, "initialStateCheck", where);
        // This address stays good after ReadMap moves its unique_ptr into the asset, because the
        // map itself does not move.
        a->map_ = &map;
        a->phase_ = ActionPhase::Disabled;
        map.actions_.push_back(std::move(a));
    }

    // Takes the splitting of group names from BindingMask, so bindings and masks cut them the same
    // way.
    static std::vector<std::string> Groups(std::string_view text) { return BindingMask::FromGroups(text).groups; }

    void ReadComposite(Binding& b, const std::string& where) const
    {
        auto items = ParseList(b.path, where);
        // None or several items leave the name empty, which the next check refuses. Past that
        // check there is exactly one item, so items[0] below is valid.
        std::string name = items.size() == 1 ? Lower(items[0].name) : std::string();
        if (name != "2dvector" && name != "dpad")
            Fail(where, "a composite 2DVector or Dpad, found '" + b.path + "'");
        for (const auto& [key, value] : items[0].parameters) {
            if (Lower(key) != "mode") Fail(where, "the composite parameter mode, found '" + key + "'");
            // The mode is compared as text: "00" or "1.0" is refused. Without the parameter b.mode
            // keeps its default.
            if (value == "0") b.mode = CompositeMode::DigitalNormalized;
            else if (value == "1") b.mode = CompositeMode::Digital;
            else if (value == "2") b.mode = CompositeMode::Analog;
            else Fail(where, "mode 0 (digital normalised), 1 (digital) or 2 (analog), found '" + value + "'");
        }
    }

    // The map's actions must already be read, since the binding is tied to one by name. Composites
    // and their parts come as a flat list in which order carries the meaning: a composite first,
    // then its parts right after it.
    void ReadBinding(const Json& j, const std::string& where, ActionMap& map) const
    {
        Object(j, where, {"name", "id", "path", "interactions", "processors", "groups", "action", "isComposite",
                          "isPartOfComposite"});
        Binding b;
        b.name = String(j, "name", where);
        b.id = String(j, "id", where);
        b.path = String(j, "path", where, true);
        b.interactions = String(j, "interactions", where);
        b.processors = String(j, "processors", where);
        b.groups = String(j, "groups", where);
        b.action = String(j, "action", where, true);
        b.isComposite = Bool(j, "isComposite", where);
        b.isPartOfComposite = Bool(j, "isPartOfComposite", where);
        b.groupList = Groups(b.groups);
        if (b.isComposite && b.isPartOfComposite) Fail(where, "a composite or a part of one, not both");
        if (!Trim(b.interactions).empty())
            Fail(where + "/interactions", "no interactions on a binding (put them on its action), found '" + b.interactions + "'");
        NoProcessors(b.processors, where + "/processors");

        Action* action = nullptr;
        // The key is required but may be "". Such a binding is stored in the map without any
        // action listing it.
        if (!b.action.empty()) {
            action = map.FindAction(b.action);
            if (action == nullptr)
                Fail(where + "/action", "the name of an action of map '" + map.name_ + "', found '" + b.action + "'");
        }
        if (b.isComposite) {
            ReadComposite(b, where + "/path");
        } else {
            if (b.isPartOfComposite) {
                const Binding* owner = nullptr;
                // Walks back over sibling parts to the nearest binding that is not a part. With a
                // composite, up and down already read, a left part skips down and up and finds the
                // composite. A plain binding in between leaves `owner` null, so the part is
                // refused.
                for (auto it = map.bindings_.rbegin(); it != map.bindings_.rend(); ++it) {
                    if (!it->isPartOfComposite) {
                        owner = it->isComposite ? &*it : nullptr;
                        break;
                    }
                }
                if (owner == nullptr) Fail(where, "a composite binding before this part of one");
                if (Lower(owner->action) != Lower(b.action))
                    Fail(where + "/action", "the action of its composite, '" + owner->action + "', found '" + b.action + "'");
                std::string part = Lower(b.name);
                if (part == "up") b.part = CompositePart::Up;
                else if (part == "down") b.part = CompositePart::Down;
                else if (part == "left") b.part = CompositePart::Left;
                else if (part == "right") b.part = CompositePart::Right;
                else Fail(where + "/name", "a part up, down, left or right, found '" + b.name + "'");
            }
            std::string error;
            // Fills b.controls with the matching controls. An empty path is allowed and leaves the
            // binding without controls.
            if (!b.path.empty() && !detail::ParseControlPath(b.path, b.controls, error)) Fail(where + "/path", error);
        }
        // The size before the push is the index the binding is about to get, so these two lines
        // must keep their order. Actions hold indices because pointers into bindings_ would dangle
        // when the vector grows.
        if (action != nullptr) action->bindings_.push_back(map.bindings_.size());
        map.bindings_.push_back(std::move(b));
    }

    void ReadMap(const Json& j, const std::string& where, ActionAsset& asset) const
    {
        Object(j, where, {"name", "id", "actions", "bindings"});
        std::unique_ptr<ActionMap> map(new ActionMap());
        map->name_ = String(j, "name", where, true);
        if (Trim(map->name_).empty()) Fail(where + "/name", "a map name, found an empty one");
        if (asset.FindActionMap(map->name_) != nullptr)
            Fail(where + "/name", "a name no other map has, found '" + map->name_ + "' again");
        map->id_ = String(j, "id", where);
        map->asset_ = &asset;
        // Actions come before bindings whatever their order in the file, because ReadBinding looks
        // its action up by name.
        if (const Json* actions = List(j, "actions", where)) {
            for (size_t i = 0; i < actions->size(); ++i)
                ReadAction((*actions)[i], where + "/actions/" + std::to_string(i), *map);
        }
        if (const Json* bindings = List(j, "bindings", where)) {
            for (size_t i = 0; i < bindings->size(); ++i)
                ReadBinding((*bindings)[i], where + "/bindings/" + std::to_string(i), *map);
        }
        // Added last, so the check for a repeated name above compares with earlier maps and not
        // with this one.
        asset.maps_.push_back(std::move(map));
    }

    void ReadScheme(const Json& j, const std::string& where, ActionAsset& asset) const
    {
        Object(j, where, {"name", "bindingGroup", "devices"});
        ControlScheme s;
        s.name = String(j, "name", where, true);
        if (Trim(s.name).empty()) Fail(where + "/name", "a scheme name, found an empty one");
        if (asset.FindControlSchemeIndex(s.name) >= 0)
            Fail(where + "/name", "a name no other control scheme has, found '" + s.name + "' again");
        s.bindingGroup = String(j, "bindingGroup", where);
        if (const Json* devices = List(j, "devices", where)) {
            for (size_t i = 0; i < devices->size(); ++i) {
                std::string at = where + "/devices/" + std::to_string(i);
                const Json& d = (*devices)[i];
                Object(d, at, {"devicePath", "isOptional", "isOR"});
                ControlScheme::Requirement r;
                r.devicePath = String(d, "devicePath", at, true);
                detail::ControlPattern probe;
                std::string error;
                if (r.devicePath.size() < 3 || r.devicePath.front() != '<' || r.devicePath.back() != '>' ||
                    !detail::ParseControlPath(r.devicePath + "/*", probe, error))
                    Fail(at + "/devicePath", "a device such as '<Keyboard>' or '<Gamepad>', found '" + r.devicePath + "'");
                r.isOptional = Bool(d, "isOptional", at);
                r.isOR = Bool(d, "isOR", at);
                s.devices.push_back(std::move(r));
            }
        }
        asset.schemes_.push_back(std::move(s));
    }

    std::unique_ptr<ActionAsset> Read(std::string_view text) const
    {
        Json j;
        try {
            j = limits::ParseJson(text, file);
        } catch (const Json::exception& e) {
            // Turns the library's exceptions into a ContentError, so callers see one kind of error
            // that names the file.
            Fail("", std::string("valid JSON: ") + e.what());
        }
        Object(j, "", {"name", "maps", "controlSchemes", "version"});
        auto version = j.find("version");
        // Only the type is checked; the value is not kept.
        if (version != j.end() && !version->is_number_integer()) Fail("/version", "a whole number, found " + Kind(*version));
        // On the heap from the start, because each map stores the asset's address in asset_ and
        // that must outlast the return.
        std::unique_ptr<ActionAsset> asset(new ActionAsset());
        asset->file_ = file;
        asset->name_ = String(j, "name", "");
        if (const Json* maps = List(j, "maps", "")) {
            for (size_t i = 0; i < maps->size(); ++i) ReadMap((*maps)[i], "/maps/" + std::to_string(i), *asset);
        }
        if (const Json* schemes = List(j, "controlSchemes", "")) {
            for (size_t i = 0; i < schemes->size(); ++i)
                ReadScheme((*schemes)[i], "/controlSchemes/" + std::to_string(i), *asset);
        }
        return asset;
    }
};

std::unique_ptr<ActionAsset> ActionAsset::FromJson(World& world, std::string_view text, const std::string& file)
{
    // The asset is attached only once the whole text has been read, so an error in it never
    // reaches AttachAsset.
    auto asset = AssetReader{file}.Read(text);
    detail::AttachAsset(*asset, world);
    return asset;
}

std::unique_ptr<ActionAsset> ActionAsset::FromJson(std::string_view text, const std::string& file)
{
    auto asset = AssetReader{file}.Read(text);
    // Without a current world the asset is still returned, just not attached to one.
    if (World* world = World::CurrentOrNull()) detail::AttachAsset(*asset, *world);
    return asset;
}

// `path` comes without its extension. The completed name is also the file that every error from
// FromJson mentions.
std::unique_ptr<ActionAsset> ActionAsset::Load(World& world, const std::string& path)
{
    std::string file = path + ".json";
    auto text = packaged::ReadText(file);
    if (!text) throw ContentError(file, "", "an action asset file (it is missing or outside the content folder)");
    return FromJson(world, *text, file);
}

}  // namespace uv::input
