// Reading Tiled's JSON map and tileset formats into TilemapData. Every value of the file is checked
// before use; the first fault throws a ContentError naming the file and the JSON path of the value.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <map>

#include "platform/tilemap/tilemap.h"

namespace uv {
namespace {

// The top four bits of a raw tile id carry flip and rotation flags and the low 28 bits the id, so
// the five masks cover 32 bits without overlapping. StripFlags depends on that split: 0x80000005
// is tile id 5 with the horizontal flip.
constexpr uint32_t kFlagH = 0x80000000u;
constexpr uint32_t kFlagV = 0x40000000u;
constexpr uint32_t kFlagD = 0x20000000u;
constexpr uint32_t kFlag120 = 0x10000000u;
constexpr uint32_t kGidMask = 0x0FFFFFFFu;
constexpr long long kMaxTilesetTiles = 1 << 24;
// The arrays of an image collection reach up to its highest tile id, so this caps what a single
// large id can make them grow to: 65535 gives 65536 entries.
constexpr int kMaxCollectionId = 1 << 16;
constexpr int kMaxPolygonPoints = 4096;
constexpr double kMaxCoordinate = 1e7;  // pixels
// Also bounds the recursion of DepthAtMost, which gives up as soon as the limit is used up.
constexpr int kMaxClassDepth = 16;

/// Splits the Tiled flags off a raw tile id.
uint32_t StripFlags(uint32_t raw, uint8_t& flips)
{
    // Each bit of the file is translated to the engine's own flag, so the two sets of flags need
    // not share a layout.
    flips = static_cast<uint8_t>(((raw & kFlagH) != 0 ? kFlipHorizontal : 0) | ((raw & kFlagV) != 0 ? kFlipVertical : 0) |
                                 ((raw & kFlagD) != 0 ? kFlipDiagonal : 0) | ((raw & kFlag120) != 0 ? kRotate120 : 0));
    return raw & kGidMask;
}

// Counts levels of lists and objects; plain values cost nothing. {"a": {"b": 1}} passes with a
// limit of 2 and fails with 1, because the inner object is then met with a limit of 0.
bool DepthAtMost(const Json& j, int limit)
{
    if (!j.is_structured()) return true;
    if (limit <= 0) return false;
    for (const auto& e : j) {
        if (!DepthAtMost(e, limit - 1)) return false;
    }
    return true;
}

/// Checked reads of the values of one file.
class FileReader {
public:
    explicit FileReader(std::string file) : file_(std::move(file)) {}
    const std::string& File() const { return file_; }

    // Being noreturn, it lets the checked reads end in a fault without a dummy return value, and
    // lets callers use a pointer or optional right after the test that guards it.
    [[noreturn]] void Fail(const std::string& where, const std::string& what) const { throw ContentError(file_, where, what); }

    // An explicit null counts as absent, so the readers built on this apply their fallback to it.
    // The pointer leads into obj and lasts no longer than that value.
    const Json* Find(const Json& obj, const char* key) const
    {
        auto it = obj.find(key);
        return it == obj.end() || it->is_null() ? nullptr : &*it;
    }

    // With a fallback the key is optional, without one its absence is a fault. The fallback is
    // returned as given and is not tested against lo and hi.
    long long Int(const Json& obj, const char* key, const std::string& where, long long lo, long long hi,
                  std::optional<long long> fallback = std::nullopt) const
    {
        const Json* v = Find(obj, key);
        std::string at = where + "/" + key;
        if (v == nullptr) {
            if (fallback) return *fallback;
            Fail(at, "missing; expected a whole number from " + std::to_string(lo) + " to " + std::to_string(hi));
        }
        return IntValue(*v, at, lo, hi);
    }

    long long IntValue(const Json& v, const std::string& at, long long lo, long long hi) const
    {
        std::string range = "a whole number from " + std::to_string(lo) + " to " + std::to_string(hi);
        // Large unsigned values are compared before the cast to long long, since a number above
        // the signed range would otherwise turn negative and be reported wrongly.
        if (v.is_number_unsigned()) {
            auto u = v.get<unsigned long long>();
            if (u > static_cast<unsigned long long>(hi)) Fail(at, "expected " + range + ", found " + std::to_string(u));
            long long s = static_cast<long long>(u);
            if (s < lo) Fail(at, "expected " + range + ", found " + std::to_string(u));
            return s;
        }
        // A number written with a fraction part, such as 3.0, is parsed as floating point and is
        // refused here even though its value is whole.
        if (!v.is_number_integer()) Fail(at, "expected " + range + ", found " + JsonKind(v));
        long long s = v.get<long long>();
        if (s < lo || s > hi) Fail(at, "expected " + range + ", found " + std::to_string(s));
        return s;
    }

    double Num(const Json& obj, const char* key, const std::string& where, double lo, double hi,
               std::optional<double> fallback = std::nullopt) const
    {
        const Json* v = Find(obj, key);
        std::string at = where + "/" + key;
        if (v == nullptr) {
            if (fallback) return *fallback;
            Fail(at, "missing; expected a number");
        }
        return NumValue(*v, at, lo, hi);
    }

    double NumValue(const Json& v, const std::string& at, double lo, double hi) const
    {
        if (!v.is_number()) Fail(at, "expected a number, found " + JsonKind(v));
        double d = v.get<double>();
        // The finite test is needed besides the bounds: NaN compares false with both of them and
        // would slip through.
        if (!std::isfinite(d) || d < lo || d > hi)
            Fail(at, "expected a number from " + Short(lo) + " to " + Short(hi) + ", found " + Short(d));
        return d;
    }

    std::string Str(const Json& obj, const char* key, const std::string& where,
                    std::optional<std::string> fallback = std::nullopt) const
    {
        const Json* v = Find(obj, key);
        std::string at = where + "/" + key;
        if (v == nullptr) {
            if (fallback) return *fallback;
            Fail(at, "missing; expected a string");
        }
        if (!v->is_string()) Fail(at, "expected a string, found " + JsonKind(*v));
        return v->get<std::string>();
    }

    // Takes a fallback in every case, so an absent flag is never a fault; a value of another kind,
    // such as 1 or "true", is.
    bool Bool(const Json& obj, const char* key, const std::string& where, bool fallback) const
    {
        const Json* v = Find(obj, key);
        if (v == nullptr) return fallback;
        if (!v->is_boolean()) Fail(where + "/" + key, "expected true or false, found " + JsonKind(*v));
        return v->get<bool>();
    }

    const Json& Array(const Json& obj, const char* key, const std::string& where, bool required) const
    {
        // Static because the function returns a reference: the empty list has to outlive the call.
        static const Json kEmpty = Json::array();
        const Json* v = Find(obj, key);
        if (v == nullptr) {
            if (required) Fail(where + "/" + key, "missing; expected a list");
            return kEmpty;
        }
        if (!v->is_array()) Fail(where + "/" + key, "expected a list, found " + JsonKind(*v));
        return *v;
    }

    void Object(const Json& v, const std::string& where, const char* what) const
    {
        if (!v.is_object()) Fail(where, std::string("expected ") + what + ", found " + JsonKind(v));
    }

    /// A content path for a path written relative to this file.
    std::string Relative(const std::string& rel, const std::string& at) const
    {
        if (rel.empty()) Fail(at, "expected a relative file path, found an empty string");
        std::filesystem::path p(rel);
        // A leading slash or backslash is tested separately, since the path library does not treat
        // both as absolute on each platform.
        if (p.is_absolute() || p.has_root_name() || rel.front() == '/' || rel.front() == '\\')
            Fail(at, "expected a path relative to the file, found '" + rel + "'");
        // Resolves against the folder of the file that names the path and removes "." and ".." by
        // text alone, without touching the disk. In "maps/town/a.tmj", "../tiles/x.png" becomes
        // "maps/tiles/x.png".
        std::filesystem::path full = (std::filesystem::path(file_).parent_path() / p).lexically_normal();
        std::string s = full.generic_string();
        // After normalising, a ".." can remain only at the front, so the first element shows
        // whether the path climbs out: "../../../x.png" from "maps/town" ends as "../x.png". The
        // result handed back is never empty, which ReadTileset uses to tell filled slots from free
        // ones.
        if (s.empty() || s == "." || *full.begin() == "..")
            Fail(at, "the path '" + rel + "' leaves the content folder");
        return s;
    }

private:
    static std::string Short(double d)
    {
        char buf[64];
        std::snprintf(buf, sizeof(buf), "%g", d);
        return buf;
    }
    std::string file_;
};

/// Tiled's colours "#AARRGGBB" or "#RRGGBB" as [r, g, b, a].
Json TiledColor(const std::string& s, const FileReader& f, const std::string& at)
{
    // An unset colour is stored as JSON null rather than refused.
    if (s.empty()) return nullptr;
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') f.Fail(at, "expected a colour \"#aarrggbb\", found '" + s + "'");
    auto hex = [&](size_t i) {
        unsigned v = 0;
        for (size_t k = i; k < i + 2; ++k) {
            char c = s[k];
            // Any character that is not a hex digit gets the value 16, which the test below turns
            // into a fault.
            unsigned d = (c >= '0' && c <= '9')   ? unsigned(c - '0')
                         : (c >= 'a' && c <= 'f') ? unsigned(c - 'a' + 10)
                         : (c >= 'A' && c <= 'F') ? unsigned(c - 'A' + 10)
                                                  : 16u;
            if (d > 15) f.Fail(at, "expected a colour \"#aarrggbb\", found '" + s + "'");
            v = v * 16 + d;
        }
        return static_cast<float>(v) / 255.0f;
    };
    if (s.size() == 7) return Json::array({hex(1), hex(3), hex(5), 1.0f});
    // The long form puts alpha first and the result puts it last: "#80FF0000" gives [1, 0, 0,
    // 128/255]. The short form has no alpha and is made opaque.
    return Json::array({hex(3), hex(5), hex(7), hex(1)});
}

// One checked property. The JSON path is kept beside the value so that code which interprets the
// property later can still name the exact place in its faults.
struct Property {
    std::string name;
    std::string type;
    Json value;
    std::string where;
};

/// The custom properties of a map, layer, tileset or object, with values in the engine's forms.
std::vector<Property> ReadProperties(const Json& owner, const std::string& where, const FileReader& f)
{
    std::vector<Property> out;
    const Json& list = f.Array(owner, "properties", where, false);
    for (size_t i = 0; i < list.size(); ++i) {
        std::string at = where + "/properties/" + std::to_string(i);
        const Json& p = list[i];
        f.Object(p, at, "a property {\"name\", \"type\", \"value\"}");
        Property prop;
        prop.where = at;
        prop.name = f.Str(p, "name", at);
        if (prop.name.empty()) f.Fail(at + "/name", "expected a property name, found an empty string");
        // Names have to be unique because PropertiesObject keys its result by name, where a second
        // entry would replace the first, while FindProperty would return the first.
        for (const auto& seen : out) {
            if (seen.name == prop.name) f.Fail(at + "/name", "the property '" + prop.name + "' is given twice");
        }
        prop.type = f.Str(p, "type", at, std::string("string"));
        // Looked up directly rather than through Find, so that a null value is reported as the
        // wrong kind and not as missing.
        auto v = p.find("value");
        if (v == p.end()) f.Fail(at + "/value", "missing; expected the property's value");
        std::string vat = at + "/value";
        if (prop.type == "string") {
            if (!v->is_string()) f.Fail(vat, "expected a string, found " + JsonKind(*v));
            prop.value = *v;
        } else if (prop.type == "file") {
            if (!v->is_string()) f.Fail(vat, "expected a file path, found " + JsonKind(*v));
            std::string rel = v->get<std::string>();
            // File properties are resolved against the folder of the file being read, and an empty
            // one stays empty. Plain string properties keep their text as written, so the same
            // path can mean different things under the two types.
            prop.value = rel.empty() ? std::string() : f.Relative(rel, vat);
        } else if (prop.type == "int") {
            // Limited to the range of int, though held as long long, so that a later narrowing to
            // int keeps the value.
            prop.value = f.IntValue(*v, vat, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
        } else if (prop.type == "object") {
            prop.value = f.IntValue(*v, vat, 0, std::numeric_limits<int>::max());
        } else if (prop.type == "float") {
            prop.value = f.NumValue(*v, vat, -std::numeric_limits<double>::max(), std::numeric_limits<double>::max());
        } else if (prop.type == "bool") {
            if (!v->is_boolean()) f.Fail(vat, "expected true or false, found " + JsonKind(*v));
            prop.value = *v;
        } else if (prop.type == "color") {
            if (!v->is_string()) f.Fail(vat, "expected a colour string, found " + JsonKind(*v));
            prop.value = TiledColor(v->get<std::string>(), f, vat);
        } else if (prop.type == "class") {
            if (!v->is_object()) f.Fail(vat, "expected the members of a class value, found " + JsonKind(*v));
            // Class values are the one kind that can nest, and they are copied as they stand,
            // without checks on their members.
            if (!DepthAtMost(*v, kMaxClassDepth)) f.Fail(vat, "the class value nests too deeply");
            prop.value = *v;
        } else {
            f.Fail(at + "/type", "unknown property type '" + prop.type + "'");
        }
        out.push_back(std::move(prop));
    }
    return out;
}

Json PropertiesObject(const std::vector<Property>& props)
{
    Json o = Json::object();
    for (const auto& p : props) o[p.name] = p.value;
    return o;
}

// The pointer leads into props and is valid while that vector is alive and unchanged.
const Property* FindProperty(const std::vector<Property>& props, const std::string& name)
{
    for (const auto& p : props) {
        if (p.name == name) return &p;
    }
    return nullptr;
}

// The test looks at the stored value, not at the declared type, so a "file" property is accepted
// too and yields its resolved path.
std::string StringProperty(const std::vector<Property>& props, const std::string& name, const std::string& fallback,
                           const FileReader& f)
{
    const Property* p = FindProperty(props, name);
    if (p == nullptr) return fallback;
    if (!p->value.is_string()) f.Fail(p->where + "/value", "expected the property '" + name + "' to be a string");
    return p->value.get<std::string>();
}

// Applies the caller's narrower range on top of the int range checked in ReadProperties. A "float"
// property is refused even when its value is whole. The fallback is returned without a range test.
int IntProperty(const std::vector<Property>& props, const std::string& name, int fallback, int lo, int hi,
                const FileReader& f)
{
    const Property* p = FindProperty(props, name);
    if (p == nullptr) return fallback;
    if (!p->value.is_number_integer())
        f.Fail(p->where + "/value", "expected the property '" + name + "' to be an int");
    return static_cast<int>(f.IntValue(p->value, p->where + "/value", lo, hi));
}

// An empty result means the property is absent, which lets callers tell "not given" from an
// explicit "none" and choose their own default.
std::optional<MapCollider> ColliderProperty(const std::vector<Property>& props, const FileReader& f)
{
    const Property* p = FindProperty(props, "collider");
    if (p == nullptr) return std::nullopt;
    // A value that is no string becomes "?", which matches none of the kinds and so ends in the
    // same fault as an unknown word.
    std::string v = p->value.is_string() ? p->value.get<std::string>() : std::string("?");
    if (v == "none") return MapCollider::None;
    if (v == "solid") return MapCollider::Solid;
    if (v == "trigger") return MapCollider::Trigger;
    f.Fail(p->where + "/value", "expected the collider kind \"none\", \"solid\" or \"trigger\"");
}

// Gathers six bits per character and emits a byte whenever eight are ready. "AQAAAA==" carries 36
// bits: after "AQ" the 12 bits hold 16, and shifting off the low 4 gives byte 1; the rest gives
// three zero bytes, and 4 bits are left over and dropped. The caller compares the number of bytes
// with what it expects.
std::vector<uint8_t> DecodeBase64(const std::string& text, const FileReader& f, const std::string& at)
{
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    uint32_t acc = 0;
    int bits = 0;
    size_t pad = 0;
    for (char c : text) {
        int v;
        if (c >= 'A' && c <= 'Z') v = c - 'A';
        else if (c >= 'a' && c <= 'z') v = c - 'a' + 26;
        else if (c >= '0' && c <= '9') v = c - '0' + 52;
        else if (c == '+') v = 62;
        else if (c == '/') v = 63;
        else if (c == '=') {
            ++pad;
            continue;
        } else if (c == '\n' || c == '\r' || c == ' ' || c == '\t') continue;
        else f.Fail(at, "expected base64 tile data");
        // Whitespace is skipped wherever it stands, even after padding, but a data character that
        // follows a "=" is a fault.
        if (pad != 0) f.Fail(at, "expected base64 tile data (characters after the padding)");
        acc = (acc << 6) | static_cast<uint32_t>(v);
        bits += 6;
        if (bits >= 8) {
            bits -= 8;
            // Bits already emitted stay in acc and are pushed out at the top by later shifts; the
            // mask keeps them out of this byte.
            out.push_back(static_cast<uint8_t>((acc >> bits) & 0xFF));
        }
    }
    if (pad > 2) f.Fail(at, "expected base64 tile data (too much padding)");
    return out;
}

// Reads one map into a TilemapData in an order the later steps rely on: map size and scale first,
// then the tilesets, sorted by first id, then the layers, whose tile ids are looked up in those
// tilesets and whose pixel values are divided by that scale. A parser serves one Parse call; a
// second would append to the same tilesets and layers and go on counting sorting orders. Faults
// leave as exceptions, so a half-filled map is not returned.
class MapParser {
public:
    MapParser(const std::string& fileName, const MapFileReader& readFile)
        : f_(fileName), readFile_(readFile), data_(std::make_shared<TilemapData>())
    {
        data_->file = fileName;
    }

    std::shared_ptr<const TilemapData> Parse(const std::string& text)
    {
        Json j = ParseJson(text, f_);
        f_.Object(j, "", "a Tiled map object");
        // A map without a type entry is accepted; one that names another type, such as a tileset
        // opened by mistake, is refused before its other fields cause less helpful faults.
        if (const Json* t = f_.Find(j, "type"); t != nullptr && (!t->is_string() || t->get<std::string>() != "map"))
            f_.Fail("/type", "expected \"map\" (is this a Tiled map?)");
        std::string orientation = f_.Str(j, "orientation", "");
        if (orientation != "orthogonal")
            f_.Fail("/orientation", "expected an orthogonal map, found '" + orientation + "'");
        if (f_.Bool(j, "infinite", "", false))
            f_.Fail("/infinite", "infinite maps are not read: turn off 'Infinite' in the map's properties");
        data_->width = static_cast<int>(f_.Int(j, "width", "", 1, kMaxMapSide));
        data_->height = static_cast<int>(f_.Int(j, "height", "", 1, kMaxMapSide));
        // Multiplied as long long so that the product is formed without int overflow before it is
        // compared.
        if (static_cast<long long>(data_->width) * data_->height > kMaxMapCells)
            f_.Fail("/width", "the map has more than " + std::to_string(kMaxMapCells) + " cells");
        data_->tileWidth = static_cast<int>(f_.Int(j, "tilewidth", "", 1, kMaxTilePixels));
        data_->tileHeight = static_cast<int>(f_.Int(j, "tileheight", "", 1, kMaxTilePixels));
        auto props = ReadProperties(j, "", f_);
        data_->properties = PropertiesObject(props);
        // By default one tile width is one unit, so a 32x16 tile gives cells of 1 x 0.5. A
        // pixelsPerUnit of 16 makes the same cells 2 x 1. The lower bound applied to the property
        // also keeps zero out of the divisions by this value.
        ppu_ = data_->tileWidth;
        if (const Property* p = FindProperty(props, "pixelsPerUnit")) {
            if (!p->value.is_number()) f_.Fail(p->where + "/value", "expected pixelsPerUnit to be a number");
            ppu_ = f_.NumValue(p->value, p->where + "/value", 1e-3, 1e6);
        }
        data_->pixelsPerUnit = static_cast<float>(ppu_);
        data_->cellSize = {static_cast<float>(data_->tileWidth / ppu_), static_cast<float>(data_->tileHeight / ppu_)};
        mapPixelHeight_ = static_cast<double>(data_->height) * data_->tileHeight;

        const Json& tilesets = f_.Array(j, "tilesets", "", false);
        for (size_t i = 0; i < tilesets.size(); ++i) ReadTilesetEntry(tilesets[i], "/tilesets/" + std::to_string(i));
        // Resolve finds the tileset by binary search and stores its index in the tile, so the
        // order has to be final before any layer is read.
        std::stable_sort(data_->tilesets.begin(), data_->tilesets.end(),
                         [](const Tileset& a, const Tileset& b) { return a.firstGid < b.firstGid; });
        for (size_t i = 1; i < data_->tilesets.size(); ++i) {
            const Tileset& a = data_->tilesets[i - 1];
            const Tileset& b = data_->tilesets[i];
            // The sum is one past the last id of the first tileset. With first id 1 and 4 tiles it
            // is 5, so a neighbour starting at 5 is accepted and one starting at 4 is not.
            // Comparing neighbours is enough because the list is sorted.
            if (static_cast<uint64_t>(a.firstGid) + a.count > b.firstGid)
                f_.Fail("/tilesets", "the tile ids of tilesets '" + a.name + "' and '" + b.name + "' overlap");
        }

        const Json& layers = f_.Array(j, "layers", "", true);
        ReadLayers(layers, "/layers", 0, data_->layers);
        return data_;
    }

private:
    // Syntax errors become a ContentError naming the file that was parsed, which for an external
    // tileset is the tileset's own file and not the map.
    static Json ParseJson(const std::string& text, const FileReader& f)
    {
        try {
            return limits::ParseJson(text, f.File());
        } catch (const Json::exception& e) {
            f.Fail("", std::string("not JSON (") + e.what() + ")");
        }
    }

    void ReadTilesetEntry(const Json& entry, const std::string& at)
    {
        f_.Object(entry, at, "a tileset");
        // The first id comes from the map's entry, even for an external tileset, because it is the
        // map that decides where the tileset's ids begin.
        auto firstGid = static_cast<uint32_t>(f_.Int(entry, "firstgid", at, 1, kGidMask));
        Tileset ts;
        if (const Json* src = f_.Find(entry, "source")) {
            if (!src->is_string()) f_.Fail(at + "/source", "expected a tileset file path, found " + JsonKind(*src));
            std::string path = f_.Relative(src->get<std::string>(), at + "/source");
            std::string ext = std::filesystem::path(path).extension().string();
            if (ext == ".tsx")
                f_.Fail(at + "/source", "XML tilesets are not read: save '" + path + "' as a JSON tileset (.tsj)");
            // Without a reader function an external tileset is reported just like one whose file
            // was not found. Embedded tilesets do not need a reader.
            std::optional<std::string> text = readFile_ ? readFile_(path) : std::nullopt;
            if (!text) f_.Fail(at + "/source", "no tileset file at '" + path + "'");
            // A reader of its own makes faults name the tileset file and makes image paths resolve
            // against the tileset's folder instead of the map's.
            FileReader tf(path);
            Json tj = ParseJson(*text, tf);
            tf.Object(tj, "", "a Tiled tileset object");
            ts = ReadTileset(tj, "", tf);
        } else {
            ts = ReadTileset(entry, at, f_);
        }
        ts.firstGid = firstGid;
        // The sum is one past the last id, so the last id may be equal to kGidMask but not above
        // it, where it would run into the flag bits.
        if (static_cast<uint64_t>(firstGid) + ts.count > static_cast<uint64_t>(kGidMask) + 1)
            f_.Fail(at + "/firstgid", "the tileset's ids run past the largest tile id");
        data_->tilesets.push_back(std::move(ts));
    }

    // Handles both forms of tileset: one image cut into a grid, or a collection with an image per
    // tile. The two are told apart later by tileImages, which stays empty for the grid form. The
    // first id is filled in by the caller.
    static Tileset ReadTileset(const Json& j, const std::string& at, const FileReader& f)
    {
        Tileset ts;
        ts.file = f.File();
        ts.name = f.Str(j, "name", at, std::string());
        ts.tileWidth = static_cast<int>(f.Int(j, "tilewidth", at, 1, kMaxTilePixels));
        ts.tileHeight = static_cast<int>(f.Int(j, "tileheight", at, 1, kMaxTilePixels));
        long long count = f.Int(j, "tilecount", at, 0, kMaxTilesetTiles);
        ts.columns = static_cast<int>(f.Int(j, "columns", at, 0, 1 << 16));
        ts.margin = static_cast<int>(f.Int(j, "margin", at, 0, kMaxTilePixels, 0));
        ts.spacing = static_cast<int>(f.Int(j, "spacing", at, 0, kMaxTilePixels, 0));
        const Json& tiles = f.Array(j, "tiles", at, false);
        if (const Json* img = f.Find(j, "image")) {
            if (!img->is_string()) f.Fail(at + "/image", "expected an image path, found " + JsonKind(*img));
            ts.image = f.Relative(img->get<std::string>(), at + "/image");
            long long iw = f.Int(j, "imagewidth", at, 1, 1 << 16);
            long long ih = f.Int(j, "imageheight", at, 1, 1 << 16);
            // Has to come before the row count below, which divides by the columns.
            if (ts.columns < 1) f.Fail(at + "/columns", "a tileset with an image needs at least one column");
            // Rounds up, so 10 tiles in 4 columns need 3 rows. With 16 pixel tiles, margin 1 and
            // spacing 2 the width needed is 1 + 4 * 18 - 2 = 71 and the height 1 + 3 * 18 - 2 =
            // 53; the gap after the last tile and a margin on the far side are not demanded.
            long long rows = (count + ts.columns - 1) / ts.columns;
            long long needW = ts.margin + static_cast<long long>(ts.columns) * (ts.tileWidth + ts.spacing) - ts.spacing;
            long long needH = ts.margin + rows * (ts.tileHeight + ts.spacing) - ts.spacing;
            if (needW > iw || (rows > 0 && needH > ih))
                f.Fail(at + "/tilecount", "the tiles do not fit in the " + std::to_string(iw) + "x" + std::to_string(ih) +
                                              " image");
            ts.count = static_cast<uint32_t>(count);
            for (size_t i = 0; i < tiles.size(); ++i) {
                std::string tat = at + "/tiles/" + std::to_string(i);
                f.Object(tiles[i], tat, "a tile");
                f.Int(tiles[i], "id", tat, 0, count - 1);
            }
        } else {
            // A collection of images: every tile names its own image; ids may have gaps.
            long long top = count;
            // The first pass only finds the highest id, so that the arrays can be sized before the
            // second pass fills them. A tilecount of 2 with ids 0 and 5 gives 6 entries, of which
            // 1 to 4 keep an empty image path; CheckedTile refuses those when a map uses them.
            for (size_t i = 0; i < tiles.size(); ++i) {
                std::string tat = at + "/tiles/" + std::to_string(i);
                f.Object(tiles[i], tat, "a tile");
                top = std::max(top, f.Int(tiles[i], "id", tat, 0, kMaxCollectionId - 1) + 1);
            }
            ts.count = static_cast<uint32_t>(top);
            ts.tileImages.assign(ts.count, std::string());
            ts.tileImageSizes.assign(ts.count, {0, 0});
            for (size_t i = 0; i < tiles.size(); ++i) {
                std::string tat = at + "/tiles/" + std::to_string(i);
                auto id = static_cast<size_t>(f.Int(tiles[i], "id", tat, 0, top - 1));
                // A filled path marks the id as taken. This works because Relative does not return
                // an empty path.
                if (!ts.tileImages[id].empty()) f.Fail(tat + "/id", "tile " + std::to_string(id) + " is given twice");
                ts.tileImages[id] = f.Relative(f.Str(tiles[i], "image", tat), tat + "/image");
                ts.tileImageSizes[id] = {static_cast<int>(f.Int(tiles[i], "imagewidth", tat, 1, 1 << 16)),
                                         static_cast<int>(f.Int(tiles[i], "imageheight", tat, 1, 1 << 16))};
            }
        }
        return ts;
    }

    /// The tile of a raw id from the file; faults for ids no tileset holds.
    Tile CheckedTile(uint32_t raw, const std::string& at)
    {
        uint8_t flips = 0;
        uint32_t gid = StripFlags(raw, flips);
        // Zero is the empty cell. Flags on it have nothing to act on, so they are taken as a
        // damaged value instead of being ignored.
        if (gid == 0) {
            if (flips != 0) f_.Fail(at, "an empty cell carries flip flags");
            return {};
        }
        Tile t = data_->Resolve(gid, flips);
        if (!t) {
            uint32_t top = 0;
            // Just chooses the clearer of two messages: the id lies beyond the last tileset, or it
            // falls into a gap between or before tilesets.
            for (const auto& ts : data_->tilesets) top = std::max(top, ts.firstGid + ts.count);
            if (gid >= top)
                f_.Fail(at, "tile id " + std::to_string(gid) + " is past every tileset (the last id is " +
                                std::to_string(top == 0 ? 0 : top - 1) + ")");
            f_.Fail(at, "tile id " + std::to_string(gid) + " is in no tileset");
        }
        const Tileset& ts = data_->tilesets[static_cast<size_t>(t.tileset)];
        // Catches the gaps of an image collection, whose ids lie inside the tileset's range and so
        // pass Resolve.
        if (!ts.tileImages.empty() && ts.tileImages[t.id].empty())
            f_.Fail(at, "tile id " + std::to_string(gid) + " names a tile without an image in tileset '" + ts.name + "'");
        return t;
    }

    // Appends the layers of one list to out in file order and calls itself for groups, with paths
    // such as "/layers/2/layers/0" for faults. The map's own list has depth 0.
    void ReadLayers(const Json& list, const std::string& at, int depth, std::vector<MapLayerData>& out)
    {
        if (depth > kMaxLayerDepth) f_.Fail(at, "group layers nest more than " + std::to_string(kMaxLayerDepth) + " deep");
        for (size_t i = 0; i < list.size(); ++i) {
            std::string lat = at + "/" + std::to_string(i);
            const Json& lj = list[i];
            f_.Object(lj, lat, "a layer");
            MapLayerData layer;
            layer.where = lat;
            layer.name = f_.Str(lj, "name", lat, std::string());
            std::string type = f_.Str(lj, "type", lat);
            layer.visible = f_.Bool(lj, "visible", lat, true);
            layer.opacity = static_cast<float>(f_.Num(lj, "opacity", lat, 0, 1, 1.0));
            double ox = f_.Num(lj, "offsetx", lat, -kMaxCoordinate, kMaxCoordinate, 0.0);
            double oy = f_.Num(lj, "offsety", lat, -kMaxCoordinate, kMaxCoordinate, 0.0);
            // Pixels become units and y changes sign, because Tiled counts y downwards: an offsety
            // of 8 at 16 pixels per unit gives -0.5.
            layer.offset = {static_cast<float>(ox / ppu_), static_cast<float>(-oy / ppu_)};
            auto props = ReadProperties(lj, lat, f_);
            layer.properties = PropertiesObject(props);
            layer.tag = StringProperty(props, "tag", "Untagged", f_);
            if (layer.tag.empty()) layer.tag = "Untagged";
            layer.physicsLayer = IntProperty(props, "physicsLayer", 0, 0, 31, f_);
            layer.sortingLayer = StringProperty(props, "sortingLayer", "Default", f_);
            if (type == "tilelayer") {
                layer.kind = MapLayerData::Kind::Tiles;
                // The counter is an argument and so advances for each tile layer, even one that
                // sets its own order. Three layers of which the second sets 50 get 0, 50 and 2. It
                // is shared across groups, which keeps later layers above earlier ones by default.
                layer.sortingOrder = IntProperty(props, "sortingOrder", nextSortingOrder_++, -32768, 32767, f_);
                auto collider = ColliderProperty(props, f_);
                // An explicit property wins, including "none", which is how a layer tagged as
                // walls can do without colliders. Otherwise two tags imply a collider, and the
                // remaining layers have none.
                layer.collider = collider ? *collider
                                 : layer.tag == "Tiles/Walls" ? MapCollider::Solid
                                 : layer.tag == "Tiles/Hole"  ? MapCollider::Trigger
                                                              : MapCollider::None;
                ReadTiles(lj, lat, layer);
            } else if (type == "objectgroup") {
                layer.kind = MapLayerData::Kind::Objects;
                layer.wrapTemplate = StringProperty(props, "wrap", "", f_);
                // Template paths are used without their extension; a name that is nothing but
                // ".json" is left as it is. The same is done for the template of an object.
                if (layer.wrapTemplate.size() > 5 && layer.wrapTemplate.ends_with(".json"))
                    layer.wrapTemplate.resize(layer.wrapTemplate.size() - 5);
                const Json& objs = f_.Array(lj, "objects", lat, true);
                for (size_t k = 0; k < objs.size(); ++k) layer.objects.push_back(ReadObject(objs[k], lat + "/objects/" + std::to_string(k)));
            } else if (type == "group") {
                layer.kind = MapLayerData::Kind::Group;
                ReadLayers(f_.Array(lj, "layers", lat, true), lat + "/layers", depth + 1, layer.layers);
            } else if (type == "imagelayer") {
                f_.Fail(lat + "/type", "image layers are not read: place pictures as sprites in a template");
            } else {
                f_.Fail(lat + "/type", "unknown layer type '" + type + "'");
            }
            out.push_back(std::move(layer));
        }
    }

    // Brings both encodings to one list of raw 32-bit ids, then checks each and stores it in the
    // engine's row order. The size is the layer's own and is validated separately from the map's.
    void ReadTiles(const Json& lj, const std::string& lat, MapLayerData& layer)
    {
        if (f_.Find(lj, "chunks") != nullptr) f_.Fail(lat + "/chunks", "infinite maps are not read");
        layer.width = static_cast<int>(f_.Int(lj, "width", lat, 1, kMaxMapSide));
        layer.height = static_cast<int>(f_.Int(lj, "height", lat, 1, kMaxMapSide));
        long long cells = static_cast<long long>(layer.width) * layer.height;
        if (cells > kMaxMapCells) f_.Fail(lat + "/width", "the layer has more than " + std::to_string(kMaxMapCells) + " cells");
        std::string encoding = f_.Str(lj, "encoding", lat, std::string("csv"));
        std::string compression = f_.Str(lj, "compression", lat, std::string());
        if (!compression.empty())
            f_.Fail(lat + "/compression", "compressed tile data is not read: save the layer as CSV or uncompressed base64");
        const Json* data = f_.Find(lj, "data");
        std::string dat = lat + "/data";
        if (data == nullptr) f_.Fail(dat, "missing; expected the layer's tiles");
        std::vector<uint32_t> raw;
        if (encoding == "csv") {
            if (!data->is_array()) f_.Fail(dat, "expected a list of tile ids, found " + JsonKind(*data));
            // The exact count is required before anything is read, since the loops below index the
            // data by cell without further tests.
            if (static_cast<long long>(data->size()) != cells)
                f_.Fail(dat, "expected " + std::to_string(cells) + " tile ids (" + std::to_string(layer.width) + " x " +
                                 std::to_string(layer.height) + "), found " + std::to_string(data->size()));
            raw.resize(static_cast<size_t>(cells));
            for (size_t i = 0; i < raw.size(); ++i)
                raw[i] = static_cast<uint32_t>(f_.IntValue((*data)[i], dat + "/" + std::to_string(i), 0, 0xFFFFFFFFll));
        } else if (encoding == "base64") {
            if (!data->is_string()) f_.Fail(dat, "expected base64 tile data, found " + JsonKind(*data));
            std::vector<uint8_t> bytes = DecodeBase64(data->get<std::string>(), f_, dat);
            // Four bytes per cell. The message counts whole ids and mentions stray bytes, so data
            // cut off in the middle of an id can be recognised.
            if (static_cast<long long>(bytes.size()) != cells * 4)
                f_.Fail(dat, "expected " + std::to_string(cells) + " tile ids (" + std::to_string(layer.width) + " x " +
                                 std::to_string(layer.height) + "), found " + std::to_string(bytes.size() / 4) +
                                 (bytes.size() % 4 != 0 ? " and some bytes" : ""));
            raw.resize(static_cast<size_t>(cells));
            for (size_t i = 0; i < raw.size(); ++i) {
                // Puts the little-endian bytes together by shifts, which gives the same ids
                // whatever the byte order of the machine.
                raw[i] = static_cast<uint32_t>(bytes[4 * i]) | (static_cast<uint32_t>(bytes[4 * i + 1]) << 8) |
                         (static_cast<uint32_t>(bytes[4 * i + 2]) << 16) | (static_cast<uint32_t>(bytes[4 * i + 3]) << 24);
            }
        } else {
            f_.Fail(lat + "/encoding", "expected \"csv\" or \"base64\", found '" + encoding + "'");
        }
        layer.gids.assign(raw.size(), 0);
        layer.flips.assign(raw.size(), 0);
        for (size_t i = 0; i < raw.size(); ++i) {
            Tile t = CheckedTile(raw[i], dat + "/" + std::to_string(i));
            // File rows run from the top; cells count from the bottom.
            size_t row = i / static_cast<size_t>(layer.width);
            size_t col = i % static_cast<size_t>(layer.width);
            // Flips the rows using the layer's height. In a layer 3 wide and 2 high, index 0 (top
            // left) goes to cell 3, and index 4 (row 1, column 1) goes to cell (2 - 1 - 1) * 3 + 1
            // = 1.
            size_t cell = (static_cast<size_t>(layer.height) - 1 - row) * static_cast<size_t>(layer.width) + col;
            layer.gids[cell] = t.gid;
            layer.flips[cell] = t.flips;
        }
    }

    /// A Tiled pixel point as a local point of the map (y up).
    Vec2 Point(double px, double py) const
    {
        // For a map 160 pixels high at 16 pixels per unit, (32, 40) becomes (2, 7.5). Meant for
        // absolute positions; offsets must not have the map height added and negate y alone.
        return {static_cast<float>(px / ppu_), static_cast<float>((mapPixelHeight_ - py) / ppu_)};
    }

    // Reads what all shapes share first, then picks the shape from the key that is present: gid
    // before point, point before polygon or polyline, and the rest last. The properties come at
    // the end, since the collider check needs the shape.
    MapObjectData ReadObject(const Json& oj, const std::string& at)
    {
        f_.Object(oj, at, "a map object");
        MapObjectData o;
        o.where = at;
        if (f_.Find(oj, "template") != nullptr)
            f_.Fail(at + "/template", "Tiled object templates (.tx) are not read: give the object a 'template' property naming a content template");
        o.id = static_cast<int>(f_.Int(oj, "id", at, 0, std::numeric_limits<int>::max(), 0));
        o.name = f_.Str(oj, "name", at, std::string());
        o.type = f_.Str(oj, "type", at, std::string());
        // Falls back to "class" when "type" is absent or empty.
        if (o.type.empty()) o.type = f_.Str(oj, "class", at, std::string());
        double x = f_.Num(oj, "x", at, -kMaxCoordinate, kMaxCoordinate, 0.0);
        double y = f_.Num(oj, "y", at, -kMaxCoordinate, kMaxCoordinate, 0.0);
        double w = f_.Num(oj, "width", at, 0, kMaxCoordinate, 0.0);
        double h = f_.Num(oj, "height", at, 0, kMaxCoordinate, 0.0);
        double rot = f_.Num(oj, "rotation", at, -1e6, 1e6, 0.0);
        o.visible = f_.Bool(oj, "visible", at, true);
        // Tiled turns clockwise; with y pointing up the same turn has the opposite sign.
        o.rotation = static_cast<float>(-rot);
        o.size = {static_cast<float>(w / ppu_), static_cast<float>(h / ppu_)};
        double c = std::cos(rot * kDegToRad), s = std::sin(rot * kDegToRad);
        // Rotate a Tiled offset (y down) about the object's anchor by Tiled's clockwise angle.
        auto anchored = [&](double dx, double dy) { return Point(x + dx * c - dy * s, y + dx * s + dy * c); };
        if (const Json* gid = f_.Find(oj, "gid")) {
            o.shape = MapObjectData::Shape::Tile;
            o.tile = CheckedTile(static_cast<uint32_t>(f_.IntValue(*gid, at + "/gid", 0, 0xFFFFFFFFll)), at + "/gid");
            // CheckedTile lets id 0 pass as an empty cell, which is fine in a layer but leaves a
            // tile object with nothing to show.
            if (!o.tile) f_.Fail(at + "/gid", "a tile object needs a tile");
            o.position = anchored(w / 2, -h / 2);  // tile objects hang from their bottom-left corner
        } else if (f_.Bool(oj, "point", at, false)) {
            o.shape = MapObjectData::Shape::Point;
            o.position = Point(x, y);
            o.size = {};
        } else if (f_.Find(oj, "polygon") != nullptr || f_.Find(oj, "polyline") != nullptr) {
            bool polygon = f_.Find(oj, "polygon") != nullptr;
            const char* key = polygon ? "polygon" : "polyline";
            o.shape = polygon ? MapObjectData::Shape::Polygon : MapObjectData::Shape::Polyline;
            // Outline points are relative to the object's anchor, and the rotation turns about
            // that same anchor, so the position is the anchor itself and not a centre.
            o.position = Point(x, y);
            const Json& pts = f_.Array(oj, key, at, true);
            if (pts.size() > kMaxPolygonPoints) f_.Fail(at + "/" + key, "more than " + std::to_string(kMaxPolygonPoints) + " points");
            for (size_t i = 0; i < pts.size(); ++i) {
                std::string pat = at + "/" + key + "/" + std::to_string(i);
                f_.Object(pts[i], pat, "a point {\"x\", \"y\"}");
                double px = f_.Num(pts[i], "x", pat, -kMaxCoordinate, kMaxCoordinate);
                double py = f_.Num(pts[i], "y", pat, -kMaxCoordinate, kMaxCoordinate);
                // Relative to the object, hence no map height: (16, 8) at 16 pixels per unit
                // becomes (1, -0.5). The points are stored unrotated, with the angle kept in the
                // object's rotation.
                o.points.push_back({static_cast<float>(px / ppu_), static_cast<float>(-py / ppu_)});
            }
        } else {
            o.shape = f_.Bool(oj, "ellipse", at, false) ? MapObjectData::Shape::Ellipse
                      : f_.Find(oj, "text") != nullptr   ? MapObjectData::Shape::Text
                                                         : MapObjectData::Shape::Rectangle;
            // Tiled anchors these shapes at their top-left corner. The position stored is the
            // centre, which is what a collider without an offset needs.
            o.position = anchored(w / 2, h / 2);
        }
        ReadObjectProperties(oj, at, o);
        return o;
    }

    // Splits the properties by the form of their names. On a plain object they are kept as data,
    // with "collider" also setting the collider. On a template object each must name a field as
    // "Component.Field" and is collected into overrides; mixing the two forms is a fault.
    void ReadObjectProperties(const Json& oj, const std::string& at, MapObjectData& o)
    {
        auto props = ReadProperties(oj, at, f_);
        // Looked up before the loop because it decides how the other properties are read, and it
        // may stand anywhere in the list.
        if (const Property* t = FindProperty(props, "template")) {
            if (!t->value.is_string() || t->value.get<std::string>().empty())
                f_.Fail(t->where + "/value", "expected the content path of a template");
            o.templatePath = t->value.get<std::string>();
            if (o.templatePath.size() > 5 && o.templatePath.ends_with(".json"))
                o.templatePath.resize(o.templatePath.size() - 5);
        }
        // The map groups the fields but sorts its keys, so the order of first use is kept beside
        // it and the overrides come out in the order the file gives.
        std::vector<std::pair<std::string, std::string>> order;  // (path, component) in order of first use
        std::map<std::pair<std::string, std::string>, Json> fields;
        for (const auto& p : props) {
            if (p.name == "template") continue;
            size_t dot = p.name.find('.');
            if (dot == std::string::npos) {
                if (!o.templatePath.empty())
                    f_.Fail(p.where + "/name", "a property of a template object names a field as \"Component.Field\", found '" +
                                                   p.name + "'");
                if (p.name == "collider") {
                    // The optional is never empty here, since a property with this name is in the
                    // list; a wrong value has already thrown.
                    o.collider = *ColliderProperty(props, f_);
                    bool area = o.shape == MapObjectData::Shape::Rectangle || o.shape == MapObjectData::Shape::Ellipse ||
                                o.shape == MapObjectData::Shape::Tile;
                    if (o.collider != MapCollider::None && !area)
                        f_.Fail(p.where, "a collider needs a rectangle, an ellipse or a tile object");
                }
                o.properties[p.name] = p.value;
                continue;
            }
            if (o.templatePath.empty())
                f_.Fail(p.where + "/name", "the field override '" + p.name + "' needs a 'template' property on the object");
            if (p.type == "object")
                f_.Fail(p.where + "/type", "a field override cannot refer to another map object");
            std::string target = p.name.substr(0, dot);
            std::string field = p.name.substr(dot + 1);
            std::string path;
            // The part before the colon is a path to a child. "Gun/Tip:Light.range" splits at the
            // dot into "Gun/Tip:Light" and "range", then at the colon into path "Gun/Tip" and
            // component "Light". Without a colon the path stays empty.
            if (size_t colon = target.find(':'); colon != std::string::npos) {
                path = target.substr(0, colon);
                target = target.substr(colon + 1);
            }
            if (target.empty() || field.empty() || field.find('.') != std::string::npos)
                f_.Fail(p.where + "/name", "expected \"Component.Field\" or \"Child/Path:Component.Field\", found '" + p.name + "'");
            // Fields of the same component under the same path share one override: "Health.max"
            // and "Health.start" give a single entry with both fields.
            auto key = std::make_pair(path, target);
            if (fields.find(key) == fields.end()) {
                order.push_back(key);
                fields[key] = Json::object();
            }
            fields[key][field] = p.value;
        }
        for (const auto& key : order)
            o.overrides.push_back({{"path", key.first}, {"component", key.second}, {"fields", fields[key]}});
    }

    FileReader f_;
    // Held by reference, so the reader function must outlive the parser; LoadTilemapFromText uses
    // the parser up within its own call.
    const MapFileReader& readFile_;
    std::shared_ptr<TilemapData> data_;
    // Pixels per unit, kept as double so that coordinates are narrowed to float only after the
    // division. Must be set before a layer or object is read.
    double ppu_ = 1;
    double mapPixelHeight_ = 0;
    int nextSortingOrder_ = 0;
};

}  // namespace

// Needs tilesets sorted by first id without overlaps, as Parse leaves them. Returns an empty tile
// for id 0 and for ids no tileset holds; it does not look at whether the tile has an image.
Tile TilemapData::Resolve(uint32_t gid, uint8_t flipBits) const
{
    if (gid == 0) return {};
    // Finds the first tileset that starts after gid; the one before it is the sole candidate. With
    // tilesets of 4 tiles from id 1 and 10 tiles from id 101, gid 3 gives id 2 in the first, while
    // gid 50 also lands on the first but is refused below, as 49 is not less than 4.
    auto it = std::upper_bound(tilesets.begin(), tilesets.end(), gid,
                               [](uint32_t g, const Tileset& ts) { return g < ts.firstGid; });
    if (it == tilesets.begin()) return {};
    --it;
    // The subtraction cannot wrap, because the search guarantees that this tileset's first id is
    // not above gid.
    if (gid - it->firstGid >= it->count) return {};
    Tile t;
    t.gid = gid;
    t.tileset = static_cast<int>(it - tilesets.begin());
    t.id = gid - it->firstGid;
    t.flips = flipBits;
    return t;
}

std::shared_ptr<const TilemapData> LoadTilemapFromText(const std::string& text, const std::string& fileName,
                                                       const MapFileReader& readFile)
{
    MapParser parser(fileName, readFile);
    try {
        return parser.Parse(text);
    } catch (const ContentError&) {
        // Already names the file and the place, perhaps those of an external tileset, so it passes
        // on unchanged. JSON errors that escaped the checks are wrapped below, so callers have one
        // kind of fault to handle for bad content.
        throw;
    } catch (const Json::exception& e) {
        throw ContentError(fileName, "", std::string("unreadable map (") + e.what() + ")");
    }
}

}  // namespace uv
