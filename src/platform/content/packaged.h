#pragma once
// The packaged read-only files of the game: the content folder. Names are relative to it; a name
// that would leave the folder (absolute, "..", or through a link pointing outside) is refused.
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace uv::packaged {

/// Sets the content folder (default: the UNDERVEIN_CONTENT_DIR variable, else "content" beside the
/// executable's folder or the working folder).
void SetRoot(const std::filesystem::path& root);
const std::filesystem::path& Root();

/// The full path of a packaged name, or none when the name is refused.
std::optional<std::filesystem::path> Resolve(std::string_view name);
bool Exists(std::string_view name);
/// All the bytes of a packaged file, or none when it is missing or refused.
std::optional<std::string> ReadText(std::string_view name);

}  // namespace uv::packaged
