#pragma once
// Writes a record as compact JSON: one object, no spaces or line breaks, its fields in the order
// its fields() lists them. Integers and enumerations in decimal, floats as the shortest decimal
// that reads back exactly, booleans true/false, strings as JSON strings, vectors as {"x":..,"y":..},
// lists as arrays, nested records as objects.
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "save/JsonText.h"
#include "save/Record.h"

namespace Corvanel::Save {

class RecordWriter {
public:
    explicit RecordWriter(std::string& out) : out_(out) {}

    template <Record R>
    static std::string ToJson(const R& record)
    {
        std::string out;
        WriteValue(out, record);
        return out;
    }

    template <class T>
    void operator()(std::string_view name, const T& value)
    {
        static_assert(SavedField<T>, "this field type cannot be saved");
        if (!first_) out_ += ',';
        first_ = false;
        JsonText::AppendString(out_, name);
        out_ += ':';
        WriteValue(out_, value);
    }

    template <class T>
    static void WriteValue(std::string& out, const T& value)
    {
        if constexpr (std::is_same_v<T, bool>) {
            out += value ? "true" : "false";
        } else if constexpr (SavedEnum<T>) {
            out += std::to_string(static_cast<long long>(static_cast<std::underlying_type_t<T>>(value)));
        } else if constexpr (std::is_same_v<T, int>) {
            out += std::to_string(value);
        } else if constexpr (std::is_same_v<T, float>) {
            JsonText::AppendFloat(out, value);
        } else if constexpr (std::is_same_v<T, std::string>) {
            JsonText::AppendString(out, value);
        } else if constexpr (std::is_same_v<T, uv::Vec2>) {
            out += "{\"x\":";
            JsonText::AppendFloat(out, value.x);
            out += ",\"y\":";
            JsonText::AppendFloat(out, value.y);
            out += '}';
        } else if constexpr (std::is_same_v<T, uv::Vec3>) {
            out += "{\"x\":";
            JsonText::AppendFloat(out, value.x);
            out += ",\"y\":";
            JsonText::AppendFloat(out, value.y);
            out += ",\"z\":";
            JsonText::AppendFloat(out, value.z);
            out += '}';
        } else if constexpr (detail::IsVector<T>::value) {
            out += '[';
            bool first = true;
            for (const auto& item : value) {
                if (!first) out += ',';
                first = false;
                WriteValue(out, static_cast<const typename T::value_type&>(item));
            }
            out += ']';
        } else {
            static_assert(Record<T>, "this field type cannot be saved");
            out += '{';
            RecordWriter writer(out);
            // fields() is written once for reading and writing, so it takes its fields by reference;
            // the writer only reads them.
            const_cast<T&>(value).fields(writer);
            out += '}';
        }
    }

private:
    std::string& out_;
    bool first_ = true;
};

}  // namespace Corvanel::Save
