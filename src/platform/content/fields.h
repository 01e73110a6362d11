#pragma once
// Field lists: every component and record names its fields once,
//
//   template <class V> void fields(V& v) { v("Speed", Speed); v("Target", Target); }
//
// and that list drives loading from content, writing for saves and tools, and the debug overlay.
// A type's form in JSON is given by FieldTraits<T>; other headers add their own types.
#include <array>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/content_error.h"
#include "platform/content/content_limits.h"
#include "platform/content/enum_names.h"
#include "platform/core/handle.h"
#include "platform/core/math.h"

namespace uv {

using Json = nlohmann::json;
using OrderedJson = nlohmann::ordered_json;

class FieldReader;
class FieldWriter;
class Object;

/// What content loading knows while it reads one file: where it is, and the work that has to wait
/// until the object tree exists (references to objects and components by path).
struct ReadContext {
    std::string file;
    /// Finds an object by its path from the root being built ("" is the root).
    std::function<Object*(const std::string& path)> findObject;
    std::vector<std::function<void()>> deferred;
    /// Runs the deferred work; errors name the file.
    void ResolveDeferred();
};

template <class T, class Enable = void>
struct FieldTraits;  // Read(const Json&, T&, FieldReader&) and Write(const T&, FieldWriter&) -> OrderedJson

template <class T>
concept HasFields = requires(T& t, FieldReader& r) { t.fields(r); };

/// Reads the fields of one JSON object into a record or component. Fields absent from the JSON keep
/// their values; keys that name no field are an error.
class FieldReader {
public:
    FieldReader(const Json& object, std::string path, ReadContext& context);

    template <class T>
    void operator()(const char* name, T& member)
    {
        auto it = object_.find(name);
        if (it == object_.end()) return;
        seen_.insert(name);
        std::string saved = path_;
        path_ = path_ + "/" + name;
        FieldTraits<T>::Read(*it, member, *this);
        if constexpr (std::is_integral_v<T> && !std::is_same_v<T, bool>) {
            if (const limits::CountCap* cap = limits::CountCapOf(name)) CheckCount(static_cast<long long>(member), *cap);
        }
        path_ = saved;
    }

    /// Fails when the JSON object has keys that are not fields. `ignore` lists keys read elsewhere.
    void Finish(const std::set<std::string>& ignore = {}) const;

    [[noreturn]] void Fail(const std::string& expected, const Json& found) const;
    [[noreturn]] void Fail(const std::string& message) const;
    /// Fails unless a count field's value is within its cap (content_limits.h).
    void CheckCount(long long value, const limits::CountCap& cap) const;
    const std::string& Path() const { return path_; }
    void SetPath(std::string p) { path_ = std::move(p); }
    ReadContext& Context() const { return context_; }

    /// Reads a nested value at a sub-path (used by traits of containers).
    template <class T>
    void ReadAt(const std::string& key, const Json& value, T& out)
    {
        std::string saved = path_;
        path_ = path_ + "/" + key;
        FieldTraits<T>::Read(value, out, *this);
        path_ = saved;
    }

private:
    const Json& object_;
    std::string path_;
    ReadContext& context_;
    std::set<std::string> seen_;
};

/// Writes fields in declaration order.
class FieldWriter {
public:
    template <class T>
    void operator()(const char* name, const T& member)
    {
        out_[name] = FieldTraits<std::remove_cv_t<T>>::Write(member);
    }
    OrderedJson& Result() { return out_; }

private:
    OrderedJson out_ = OrderedJson::object();
};

/// Reads a whole record from a JSON object (fields absent keep their values).
template <class T>
void ReadRecord(const Json& j, T& record, ReadContext& ctx, const std::string& path = "")
{
    FieldReader r(j, path, ctx);
    if (!j.is_object()) r.Fail("an object", j);
    record.fields(r);
    r.Finish();
}

template <class T>
OrderedJson WriteRecord(const T& record)
{
    FieldWriter w;
    const_cast<T&>(record).fields(w);
    return w.Result();
}

std::string JsonKind(const Json& j);
/// Reads a number for a float or double field: finite and within the field type's range.
double ReadFiniteNumber(const Json& j, double max, FieldReader& r);

// ---- Traits of the basic types -------------------------------------------------------------

template <>
struct FieldTraits<bool> {
    static void Read(const Json& j, bool& out, FieldReader& r)
    {
        if (!j.is_boolean()) r.Fail("true or false", j);
        out = j.get<bool>();
    }
    static OrderedJson Write(bool v) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
    static void Read(const Json& j, T& out, FieldReader& r)
    {
        if (!j.is_number_integer()) r.Fail("a whole number", j);
        const auto range = [&] {
            r.Fail("expected a whole number from " + std::to_string(std::numeric_limits<T>::min()) + " to " +
                   std::to_string(std::numeric_limits<T>::max()) + ", found " + j.dump());
        };
        if (j.is_number_unsigned()) {
            // Above the largest long long it would wrap if read as one.
            const auto u = j.get<unsigned long long>();
            if (u > static_cast<unsigned long long>(std::numeric_limits<T>::max())) range();
            out = static_cast<T>(u);
            return;
        }
        auto v = j.get<long long>();
        if (v < static_cast<long long>(std::numeric_limits<T>::min()) ||
            (v > 0 && static_cast<unsigned long long>(v) > static_cast<unsigned long long>(std::numeric_limits<T>::max())))
            range();
        out = static_cast<T>(v);
    }
    static OrderedJson Write(T v) { return v; }
};

template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
    static void Read(const Json& j, T& out, FieldReader& r)
    {
        if (!j.is_number()) r.Fail("a number", j);
        out = static_cast<T>(ReadFiniteNumber(j, static_cast<double>(std::numeric_limits<T>::max()), r));
    }
    static OrderedJson Write(T v) { return v; }
};

/// Enumerations are whole numbers in content (32-bit signed); one with names (enum_names.h) may be
/// written by name too. Either way it is written as its number.
template <class T>
struct FieldTraits<T, std::enable_if_t<std::is_enum_v<T>>> {
    static void Read(const Json& j, T& out, FieldReader& r)
    {
        if constexpr (NamedEnum<T>) {
            if (j.is_string()) {
                const std::string& name = j.get_ref<const std::string&>();
                if (auto value = EnumFromName<T>(name)) {
                    out = *value;
                    return;
                }
                r.Fail("unknown name '" + name + "', expected one of " + EnumNameList<T>() + " or a whole number");
            }
            if (!j.is_number_integer()) r.Fail("one of " + EnumNameList<T>() + " or a whole number", j);
        }
        int v = 0;
        FieldTraits<int>::Read(j, v, r);
        out = static_cast<T>(v);
    }
    static OrderedJson Write(T v) { return static_cast<int>(v); }
};

/// A physics layer, 0 to 31: in content its name from content/physics/layers.json or its number;
/// written as the number.
struct PhysicsLayer {
    int number = 0;
};

template <>
struct FieldTraits<PhysicsLayer> {
    static void Read(const Json& j, PhysicsLayer& out, FieldReader& r);
    static OrderedJson Write(const PhysicsLayer& v) { return v.number; }
};

template <>
struct FieldTraits<std::string> {
    static void Read(const Json& j, std::string& out, FieldReader& r)
    {
        if (!j.is_string()) r.Fail("a string", j);
        const auto& s = j.get_ref<const std::string&>();
        if (s.size() > limits::kMaxStringBytes)
            r.Fail("expected a string of at most " + std::to_string(limits::kMaxStringBytes) + " bytes, found " +
                   std::to_string(s.size()));
        out = s;
    }
    static OrderedJson Write(const std::string& v) { return v; }
};

template <>
struct FieldTraits<Vec2> {
    static void Read(const Json& j, Vec2& out, FieldReader& r);
    static OrderedJson Write(const Vec2& v) { return OrderedJson::array({v.x, v.y}); }
};

template <>
struct FieldTraits<Vec3> {
    static void Read(const Json& j, Vec3& out, FieldReader& r);
    static OrderedJson Write(const Vec3& v) { return OrderedJson::array({v.x, v.y, v.z}); }
};

template <>
struct FieldTraits<Color> {
    static void Read(const Json& j, Color& out, FieldReader& r);
    static OrderedJson Write(const Color& c) { return OrderedJson::array({c.r, c.g, c.b, c.a}); }
};

template <class T>
struct FieldTraits<std::vector<T>> {
    static void Read(const Json& j, std::vector<T>& out, FieldReader& r)
    {
        if (!j.is_array()) r.Fail("a list", j);
        if (j.size() > limits::kMaxListLength)
            r.Fail("expected a list of at most " + std::to_string(limits::kMaxListLength) + " entries, found " +
                   std::to_string(j.size()));
        std::vector<T> items(j.size());
        for (size_t i = 0; i < j.size(); ++i) r.ReadAt(std::to_string(i), j[i], items[i]);
        out = std::move(items);
    }
    static OrderedJson Write(const std::vector<T>& v)
    {
        OrderedJson a = OrderedJson::array();
        for (const auto& e : v) a.push_back(FieldTraits<T>::Write(e));
        return a;
    }
};

/// Lists of a fixed length, such as the three rows of hearts.
template <class T, size_t N>
struct FieldTraits<std::array<T, N>> {
    static void Read(const Json& j, std::array<T, N>& out, FieldReader& r)
    {
        if (!j.is_array() || j.size() != N) r.Fail("a list of " + std::to_string(N), j);
        for (size_t i = 0; i < N; ++i) r.ReadAt(std::to_string(i), j[i], out[i]);
    }
    static OrderedJson Write(const std::array<T, N>& v)
    {
        OrderedJson a = OrderedJson::array();
        for (const auto& e : v) a.push_back(FieldTraits<T>::Write(e));
        return a;
    }
};

/// A value that may be absent: null in content.
template <class T>
struct FieldTraits<std::optional<T>> {
    static void Read(const Json& j, std::optional<T>& out, FieldReader& r)
    {
        if (j.is_null()) {
            out.reset();
            return;
        }
        T v{};
        FieldTraits<T>::Read(j, v, r);
        out = std::move(v);
    }
    static OrderedJson Write(const std::optional<T>& v) { return v ? FieldTraits<T>::Write(*v) : OrderedJson(); }
};

/// Nested records: a JSON object of the record's fields.
template <class T>
    requires HasFields<T>
struct FieldTraits<T> {
    static void Read(const Json& j, T& out, FieldReader& r)
    {
        if (!j.is_object()) r.Fail("an object", j);
        FieldReader nested(j, r.Path(), r.Context());
        out.fields(nested);
        nested.Finish();
    }
    static OrderedJson Write(const T& v) { return WriteRecord(v); }
};

/// A reference to an object of the tree being loaded, by its path from the root ("" is the root).
template <>
struct FieldTraits<ObjectRef> {
    static void Read(const Json& j, ObjectRef& out, FieldReader& r);
    static OrderedJson Write(const ObjectRef& v);
};

/// Reads an object path (or null) and, once the tree exists, hands the object at that path to
/// `assign` (which may throw ContentError); no object there is an error naming the field.
/// Returns false when the value was null.
bool DeferObjectPath(const Json& j, FieldReader& r, std::function<void(Object*, const std::string& where, const std::string& path)> assign);

/// A reference to a component of type T on an object of the tree being loaded, by the object's path.
template <class T>
struct FieldTraits<Ref<T>> {
    static void Read(const Json& j, Ref<T>& out, FieldReader& r)
    {
        Ref<T>* target = &out;
        ReadContext& ctx = r.Context();
        if (!DeferObjectPath(j, r, [target, &ctx](Object* o, const std::string& where, const std::string& path) {
                T* c = FindComponentOf(o);
                if (c == nullptr)
                    throw ContentError(ctx.file, where, "object '" + path + "' has no component of the field's type");
                *target = c;
            }))
            out = nullptr;
    }
    static OrderedJson Write(const Ref<T>& v) { return v ? OrderedJson("<component>") : OrderedJson(); }
    static T* FindComponentOf(Object* o);
};

}  // namespace uv

#include "platform/core/object.h"

namespace uv {
template <class T>
T* FieldTraits<Ref<T>>::FindComponentOf(Object* o)
{
    return o->GetComponent<T>();
}
}  // namespace uv
