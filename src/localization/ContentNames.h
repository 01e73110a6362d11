#pragma once
// The names the localization takes from data that a player or a translator can change (the
// settings' language list, the texts of a language) before it reads a packaged file with them.
#include <string_view>

namespace Corvanel::Localization {

/// A language file's name as the language list gives it: a plain file name ("German.csv"), read
/// from content/languages/. Refused: empty, any "/" or "\", ".", "..", a drive (":") or a NUL.
bool IsPlainFileName(std::string_view name);

/// A content path taken from a language's text (an image's sprite): relative to the content folder
/// and staying inside it ("sprites/ui/flag_es.png"). Refused: empty, absolute ("/..." or a drive),
/// a "\", a NUL, and any "." or ".." part or empty part ("a//b").
bool IsPackagedRelativePath(std::string_view path);

}  // namespace Corvanel::Localization
