#pragma once
// One number for the whole content folder: every file's path and bytes, in the order of their
// paths, through 64-bit FNV-1a. Any edit of any content file changes it, so a recording made with
// other content is known for what it is.
#include <cstdint>
#include <filesystem>
#include <string_view>

namespace contenthash {
/// The hash of every regular file under `root` (0xcbf29ce484222325 for an empty or missing folder).
uint64_t OfFolder(const std::filesystem::path& root);
/// FNV-1a 64 of `bytes`, continued from `hash`.
uint64_t Fnv1a(uint64_t hash, std::string_view bytes);
inline constexpr uint64_t kFnvOffset = 0xcbf29ce484222325ull;
}  // namespace contenthash
