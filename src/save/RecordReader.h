/*
 * Fills a record from parsed JSON by letting the record's own fields() call the reader for each
 * listed field. FromJson parses the text and hands the document to FromJsonValue; ReadValue then
 * picks the conversion by field type and, for a nested record, makes a new reader and calls
 * fields() again. One error string, owned by FromJsonValue, is shared by reference through the
 * whole descent: it must start empty, and the first message put in it stops the reading.
 */
#pragma once
// Reads compact JSON back into an existing record: the fields present in the JSON replace the
// record's values, fields missing from it keep theirs, members the record does not list are
// ignored. A field of the wrong type fails the whole read and leaves the record unchanged.
#include <cmath>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "save/JsonText.h"
#include "save/Record.h"
#include "save/Status.h"

namespace Corvanel::Save {

class RecordReader {
public:
    /// Overwrites `record` from `json`; on failure `record` is left exactly as it was.
    template <Record R>
    static Status FromJson(std::string_view json, R& record)
    {
        Result<SaveJson> doc = JsonText::Parse(json);
        if (!doc) return doc.status();
        return FromJsonValue(*doc, record);
    }

    template <Record R>
    static Status FromJsonValue(const SaveJson& doc, R& record)
    {
        // The copy starts with the present values, which is how fields missing from the JSON keep
        // theirs, and it alone is half changed when a read fails midway.
        R copy = record;
        std::string error;
        if (!ReadValue(doc, copy, "record", error)) return Status::Error(error);
        record = std::move(copy);
        return Status::Ok();
    }

    template <class T>
    void operator()(std::string_view name, T& field)
    {
        static_assert(SavedField<T>, "this field type cannot be saved");
        // fields() cannot be stopped midway, so after the first error the remaining calls do
        // nothing and its message is not overwritten.
        if (!error_.empty()) return;
        auto it = object_.find(name);
        // A member that is present but null is not missing: it goes on to ReadValue and fails, as
        // no field type accepts null.
        if (it == object_.end()) return;
        // The result can be dropped because a failure also fills error_, which ReadValue checks
        // once fields() returns. The path grows on the way down, as in record.Items[2].Name.
        ReadValue(*it, field, where_ + "." + std::string(name), error_);
    }

private:
    RecordReader(const SaveJson& object, std::string where, std::string& error)
        : object_(object), where_(std::move(where)), error_(error)
    {
    }

    static bool Fail(std::string& error, const std::string& where, std::string_view expected)
    {
        error = where + " is not " + std::string(expected);
        return false;
    }

    static bool ReadFloat(const SaveJson& j, float& out)
    {
        // Has to come before is_number(), which is true for floats too and would cut 1.5 to 1.
        if (j.is_number_float()) {
            float f = j.template get<float>();
            if (!std::isfinite(f)) return false;  // beyond the float range
            out = f;
            return true;
        }
        if (j.is_number()) {  // whole numbers convert with a single rounding
            out = j.is_number_unsigned() ? static_cast<float>(j.template get<std::uint64_t>())
                                         : static_cast<float>(j.template get<std::int64_t>());
            return true;
        }
        if (j.is_string()) {  // the writer's form of values JSON numbers cannot hold
            const auto& s = j.get_ref<const std::string&>();
            if (s == "NaN")
                out = std::numeric_limits<float>::quiet_NaN();
            else if (s == "Infinity")
                out = std::numeric_limits<float>::infinity();
            else if (s == "-Infinity")
                out = -std::numeric_limits<float>::infinity();
            else
                return false;
            return true;
        }
        return false;
    }

    static bool ReadInt32(const SaveJson& j, std::int64_t lo, std::int64_t hi, std::int64_t& out)
    {
        if (j.is_number_unsigned()) {
            auto u = j.get<std::uint64_t>();
            // Compared as unsigned before the cast: 18446744073709551615 would turn into -1 and
            // pass. `lo` needs no test here, as the callers pass zero or less.
            if (u > static_cast<std::uint64_t>(hi)) return false;
            out = static_cast<std::int64_t>(u);
            return true;
        }
        if (!j.is_number_integer()) return false;
        auto v = j.get<std::int64_t>();
        if (v < lo || v > hi) return false;
        out = v;
        return true;
    }

    template <class T>
    static bool ReadValue(const SaveJson& j, T& out, const std::string& where, std::string& error)
    {
        if constexpr (std::is_same_v<T, bool>) {
            if (!j.is_boolean()) return Fail(error, where, "true or false");
            out = j.get<bool>();
        } else if constexpr (SavedEnum<T>) {
            using U = std::underlying_type_t<T>;
            std::int64_t v = 0;
            // The limits are those of the underlying type, not of the listed enumerators: with
            // uint8_t, 255 is read and 256 fails.
            if (!ReadInt32(j, std::numeric_limits<U>::min(), std::numeric_limits<U>::max(), v)) {
                return Fail(error, where, "an enumeration value");
            }
            out = static_cast<T>(static_cast<U>(v));
        } else if constexpr (std::is_same_v<T, int>) {
            std::int64_t v = 0;
            if (!ReadInt32(j, std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), v)) {
                return Fail(error, where, "a 32-bit integer");
            }
            out = static_cast<int>(v);
        } else if constexpr (std::is_same_v<T, float>) {
            if (!ReadFloat(j, out)) return Fail(error, where, "a float");
        } else if constexpr (std::is_same_v<T, std::string>) {
            if (!j.is_string()) return Fail(error, where, "a string");
            out = j.get<std::string>();
        } else if constexpr (std::is_same_v<T, uv::Vec2> || std::is_same_v<T, uv::Vec3>) {
            if (!j.is_object()) return Fail(error, where, "a vector object");
            if (!ReadComponent(j, "x", out.x, where, error) || !ReadComponent(j, "y", out.y, where, error)) {
                return false;
            }
            if constexpr (std::is_same_v<T, uv::Vec3>) {
                if (!ReadComponent(j, "z", out.z, where, error)) return false;
            }
        } else if constexpr (detail::IsVector<T>::value) {
            if (!j.is_array()) return Fail(error, where, "a list");
            T items;
            items.reserve(j.size());
            for (std::size_t i = 0; i < j.size(); ++i) {
                // Each element starts from default values, so a field missing from it does not
                // take the value of the old element at that place.
                typename T::value_type item{};
                if (!ReadValue(j[i], item, where + "[" + std::to_string(i) + "]", error)) return false;
                items.push_back(std::move(item));
            }
            // The list is replaced whole, not merged: [7] read over three items leaves one, and []
            // leaves none.
            out = std::move(items);
        } else {
            static_assert(Record<T>, "this field type cannot be saved");
            // Without this test a list here would look like an object with no members, and the
            // read would succeed with nothing changed.
            if (!j.is_object()) return Fail(error, where, "an object");
            RecordReader reader(j, where, error);
            out.fields(reader);
            if (!error.empty()) return false;
        }
        return true;
    }

    // A missing component keeps its value: {"x":1} read over (3, 4) gives (1, 4).
    static bool ReadComponent(const SaveJson& j, const char* name, float& out, const std::string& where,
                              std::string& error)
    {
        auto it = j.find(name);
        if (it == j.end()) return true;
        if (!ReadFloat(*it, out)) return Fail(error, where + "." + name, "a float");
        return true;
    }

    const SaveJson& object_;
    std::string where_;
    std::string& error_;
};

}  // namespace Corvanel::Save
