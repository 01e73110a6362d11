/*
 * Checks names by their text alone, without touching the file system, so an accepted name may
 * still belong to no file.
 */
#include "localization/ContentNames.h"

namespace Corvanel::Localization {

namespace {
bool HasRefusedCharacter(std::string_view s)
{
    // The length 3 is needed: without it the view would end at the NUL and hold 2 characters.
    return s.find_first_of(std::string_view("\\:\0", 3)) != std::string_view::npos;
}
}  // namespace

bool IsPlainFileName(std::string_view name)
{
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           !HasRefusedCharacter(name);
}

bool IsPackagedRelativePath(std::string_view path)
{
    if (path.empty() || path.front() == '/' || HasRefusedCharacter(path)) return false;
    size_t start = 0;
    while (true) {
        const size_t end = path.find('/', start);
        const std::string_view part = path.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
        // "a//b" fails on its second part, and "a/" on the empty part after the slash.
        if (part.empty() || part == "." || part == "..") return false;
        if (end == std::string_view::npos) return true;
        start = end + 1;
    }
}

}  // namespace Corvanel::Localization
