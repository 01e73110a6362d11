#pragma once
// The three kinds of language file. The kind of a file is told by its ending (FileTypeOf), not by
// a stored value.
#include <optional>
#include <string_view>

#include "platform/content/enum_names.h"

namespace Corvanel::Localization {

enum class FileTypes { CSV = 0, Json = 1, Strings = 2 };

/// The kind of a file by its ending (".csv", ".json", ".strings", case-sensitive), or none.
std::optional<FileTypes> FileTypeOf(std::string_view fileName);

}  // namespace Corvanel::Localization

namespace uv {
template <>
struct EnumNames<Corvanel::Localization::FileTypes> {
    static constexpr EnumName<Corvanel::Localization::FileTypes> kNames[] = {
        {"CSV", Corvanel::Localization::FileTypes::CSV},
        {"Json", Corvanel::Localization::FileTypes::Json},
        {"Strings", Corvanel::Localization::FileTypes::Strings},
    };
};
}  // namespace uv
