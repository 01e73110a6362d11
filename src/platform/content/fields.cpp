/*
 * Holds the part of content reading that needs no templates: the reader's checks and errors, and
 * the reads of vectors, colours, physics layers and object references. Failures go through
 * FieldReader, whose current path tells the author where the bad value is. An object reference
 * cannot be looked up while its file is still being read, so it queues a function in the
 * ReadContext, and ResolveDeferred runs that queue once the tree exists. A field waiting in the
 * queue must stay at the same address until then.
 */
#include "platform/content/fields.h"

#include <cmath>
#include <cstdio>

#include "platform/core/object.h"
#include "platform/physics/physics.h"

namespace uv {

// Words for error messages. Signed and unsigned integers share one wording, as the difference
// means nothing to whoever wrote the file.
std::string JsonKind(const Json& j)
{
    switch (j.type()) {
        case Json::value_t::null: return "null";
        case Json::value_t::boolean: return "a bool";
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return "a whole number";
        case Json::value_t::number_float: return "a number";
        case Json::value_t::string: return "a string";
        case Json::value_t::array: return "a list";
        case Json::value_t::object: return "an object";
        default: return "something else";
    }
}

void ReadContext::ResolveDeferred()
{
    // Resolving may queue more work (a reference inside a resolved template).
    for (size_t i = 0; i < deferred.size(); ++i) {
        // Copied out of the vector because the call may push more work and reallocate it, which
        // would destroy the function while it runs. The loop uses an index for the same reason.
        auto fn = deferred[i];
        fn();
    }
    deferred.clear();
}

// The object and the context are kept by reference, so both must outlive the reader.
FieldReader::FieldReader(const Json& object, std::string path, ReadContext& context)
    : object_(object), path_(std::move(path)), context_(context)
{
}

// Call it after the fields have been visited: seen_ fills up as they are read, and a key not yet
// visited would be reported as unknown.
void FieldReader::Finish(const std::set<std::string>& ignore) const
{
    if (!object_.is_object()) return;
    for (auto it = object_.begin(); it != object_.end(); ++it) {
        if (seen_.count(it.key()) == 0 && ignore.count(it.key()) == 0) {
            throw ContentError(context_.file, path_ + "/" + it.key(), "unknown field '" + it.key() + "'");
        }
    }
}

void FieldReader::Fail(const std::string& expected, const Json& found) const
{
    throw ContentError(context_.file, path_, "expected " + expected + ", found " + JsonKind(found));
}

void FieldReader::Fail(const std::string& message) const { throw ContentError(context_.file, path_, message); }

// Both ends are allowed: with a cap of 1000, 0 and 1000 pass while -1 and 1001 fail. An unsigned
// 64-bit value too big for long long arrives here as negative and is refused as well.
void FieldReader::CheckCount(long long value, const limits::CountCap& cap) const
{
    if (value < 0 || value > cap.max)
        Fail("expected a count from 0 to " + std::to_string(cap.max) + ", found " + std::to_string(value));
}

// The caller must already know that j is a number; for a string, get would throw the JSON
// library's own error, which does not name the file.
double ReadFiniteNumber(const Json& j, double max, FieldReader& r)
{
    const double d = j.get<double>();
    // 1e39 would turn into a float's infinity without a word.
    if (!std::isfinite(d) || d > max || d < -max) {
        // %g keeps the limit short: the largest float prints as 3.40282e+38, where std::to_string
        // would write out all its digits.
        char range[32];
        std::snprintf(range, sizeof range, "%g", max);
        r.Fail("expected a number from -" + std::string(range) + " to " + range + ", found " + j.dump());
    }
    return d;
}

namespace {
// Takes a list of exactly N numbers, or an object keyed by the single letters in names, which must
// hold at least N of them. Letters left out stay 0, so {"y": 2} read with "xy" gives 0, 2.
template <size_t N>
std::array<float, N> ReadFloats(const Json& j, FieldReader& r, const char* names, const char* what)
{
    std::array<float, N> out{};
    const std::string base = r.Path();
    if (j.is_array()) {
        if (j.size() != N) r.Fail(what, j);
        for (size_t i = 0; i < N; ++i) {
            if (!j[i].is_number()) r.Fail(what, j);
            // The path points at the element only while its range is checked, so that an error
            // names the exact entry; it is put back for the next one.
            r.SetPath(base + "/" + std::to_string(i));
            out[i] = static_cast<float>(ReadFiniteNumber(j[i], std::numeric_limits<float>::max(), r));
            r.SetPath(base);
        }
        return out;
    }
    if (j.is_object()) {
        size_t count = 0;
        for (size_t i = 0; i < N; ++i) {
            std::string key(1, names[i]);
            auto it = j.find(key);
            if (it == j.end()) continue;
            if (!it->is_number()) r.Fail(what, j);
            r.SetPath(base + "/" + key);
            out[i] = static_cast<float>(ReadFiniteNumber(*it, std::numeric_limits<float>::max(), r));
            r.SetPath(base);
            ++count;
        }
        // Finds keys that are not in names: {"x": 1, "w": 2} has two entries but only one was
        // matched.
        if (count != j.size()) r.Fail(what, j);
        return out;
    }
    r.Fail(what, j);
}
}  // namespace

void FieldTraits<Vec2>::Read(const Json& j, Vec2& out, FieldReader& r)
{
    auto f = ReadFloats<2>(j, r, "xy", "a 2-vector [x, y]");
    out = {f[0], f[1]};
}

void FieldTraits<Vec3>::Read(const Json& j, Vec3& out, FieldReader& r)
{
    // A list of two numbers is accepted as a point with z = 0; other forms go to the three-number
    // read below.
    if (j.is_array() && j.size() == 2) {
        auto f = ReadFloats<2>(j, r, "xy", "a 3-vector [x, y, z]");
        out = {f[0], f[1], 0};
        return;
    }
    auto f = ReadFloats<3>(j, r, "xyz", "a 3-vector [x, y, z]");
    out = {f[0], f[1], f[2]};
}

void FieldTraits<Color>::Read(const Json& j, Color& out, FieldReader& r)
{
    if (j.is_string()) {
        // "#rrggbb" or "#rrggbbaa"
        std::string s = j.get<std::string>();
        // Turns the two hex digits at this position into 0 to 1: "80" is 8 * 16 + 0 = 128, and 128
        // / 255 is about 0.502. It does not check the length, so that must be done before the
        // first call.
        auto hex = [&](size_t at) -> float {
            unsigned v = 0;
            for (size_t i = at; i < at + 2; ++i) {
                char c = s[i];
                unsigned d = (c >= '0' && c <= '9')   ? unsigned(c - '0')
                             : (c >= 'a' && c <= 'f') ? unsigned(c - 'a' + 10)
                             : (c >= 'A' && c <= 'F') ? unsigned(c - 'A' + 10)
                                                      : 16u;
                // 16 stands for a character that is no hex digit.
                if (d > 15) r.Fail("a colour \"#rrggbb\" or [r, g, b, a]", j);
                v = v * 16 + d;
            }
            return static_cast<float>(v) / 255.0f;
        };
        if (s.size() != 7 && s.size() != 9) r.Fail("a colour \"#rrggbb\" or [r, g, b, a]", j);
        if (s[0] != '#') r.Fail("a colour \"#rrggbb\" or [r, g, b, a]", j);
        out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
        return;
    }
    // Three numbers mean full opacity. Numbers are taken as written, neither scaled from 255 nor
    // clamped to 1. An object goes to the four-number read instead, where a missing "a" gives 0.
    if (j.is_array() && j.size() == 3) {
        auto f = ReadFloats<3>(j, r, "rgb", "a colour [r, g, b, a]");
        out = {f[0], f[1], f[2], 1};
        return;
    }
    auto f = ReadFloats<4>(j, r, "rgba", "a colour [r, g, b, a]");
    out = {f[0], f[1], f[2], f[3]};
}

void FieldTraits<PhysicsLayer>::Read(const Json& j, PhysicsLayer& out, FieldReader& r)
{
    if (j.is_string()) {
        const std::string& name = j.get_ref<const std::string&>();
        const int layer = Physics::NameToLayer(name);
        if (layer >= 0) {
            out.number = layer;
            return;
        }
        // Built only once the lookup has failed; layers without a name are left out of the list.
        std::string names;
        for (int i = 0; i < kLayerCount; ++i) {
            std::string n = Physics::LayerToName(i);
            if (!n.empty()) names += (names.empty() ? "\"" : ", \"") + n + "\"";
        }
        r.Fail("unknown layer '" + name + "', expected one of " + names + " (physics/layers) or a number 0 to 31");
    }
    if (!j.is_number_integer()) r.Fail("a layer name or a number 0 to 31", j);
    // An unsigned value too large for long long turns negative here and fails the range test; the
    // message prints the original text through dump.
    const long long n = j.get<long long>();
    if (n < 0 || n >= kLayerCount) r.Fail("a layer from 0 to 31, found " + j.dump());
    out.number = static_cast<int>(n);
}

bool DeferObjectPath(const Json& j, FieldReader& r, std::function<void(Object*, const std::string& where, const std::string& path)> assign)
{
    // Nothing is queued for null; the false return tells the caller to clear the field itself.
    if (j.is_null()) return false;
    if (!j.is_string()) r.Fail("an object path (string) or null", j);
    std::string path = j.get<std::string>();
    std::string where = r.Path();
    ReadContext& ctx = r.Context();
    // The path and place are copied, because the reader moves on and may be gone when this runs.
    // The context is captured by reference and so must live until the queue has been run.
    ctx.deferred.push_back([&ctx, path, where, assign = std::move(assign)]() {
        // A context without a finder is treated like a path that leads nowhere.
        Object* o = ctx.findObject ? ctx.findObject(path) : nullptr;
        if (o == nullptr) throw ContentError(ctx.file, where, "no object at path '" + path + "'");
        assign(o, where, path);
    });
    return true;
}

void FieldTraits<ObjectRef>::Read(const Json& j, ObjectRef& out, FieldReader& r)
{
    ObjectRef* target = &out;
    // Only null clears the field now; with a path, it keeps its old value until the queue runs.
    if (!DeferObjectPath(j, r, [target](Object* o, const std::string&, const std::string&) { *target = o; })) out = nullptr;
}

OrderedJson FieldTraits<ObjectRef>::Write(const ObjectRef& v)
{
    Object* o = v.Get();
    return o != nullptr ? OrderedJson(o->Name()) : OrderedJson();
}

}  // namespace uv
