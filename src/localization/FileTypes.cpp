/*
 * Looks only at the ending: ".csv" alone counts as CSV, while "a.CSV" or an empty name gives none.
 */
#include "localization/FileTypes.h"

namespace Corvanel::Localization {

std::optional<FileTypes> FileTypeOf(std::string_view fileName)
{
    if (fileName.ends_with(".json")) return FileTypes::Json;
    if (fileName.ends_with(".strings")) return FileTypes::Strings;
    if (fileName.ends_with(".csv")) return FileTypes::CSV;
    return std::nullopt;
}

}  // namespace Corvanel::Localization
