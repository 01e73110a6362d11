/*
 * Folds a folder's files into one 64-bit number. OfFolder collects the relative paths, sorts them,
 * then feeds path, size and bytes of each file through Fnv1a, which carries the running hash
 * along.
 */
#include "replay/ContentHash.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <system_error>
#include <vector>

namespace contenthash {

uint64_t Fnv1a(uint64_t hash, std::string_view bytes)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    for (size_t i = 0, n = bytes.size(); i < n; ++i) {
        hash ^= p[i];
        hash *= 0x100000001b3ull;
    }
    return hash;
}

uint64_t OfFolder(const std::filesystem::path& root)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    std::vector<std::string> paths;
    for (fs::recursive_directory_iterator it(root, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec)) paths.push_back(it->path().lexically_relative(root).generic_string());
    }
    // The directory's own order depends on the file system: the paths' order does not.
    std::sort(paths.begin(), paths.end());
    uint64_t hash = kFnvOffset;
    std::string bytes;
    for (const auto& rel : paths) {
        hash = Fnv1a(hash, rel);
        // The zero byte marks where the path ends; the length 1 is needed, as a plain "\0" would
        // give an empty view.
        hash = Fnv1a(hash, std::string_view("\0", 1));
        bytes.clear();
        if (std::FILE* f = std::fopen((root / rel).c_str(), "rb")) {
            char chunk[1 << 16];
            for (size_t n; (n = std::fread(chunk, 1, sizeof chunk, f)) > 0;) bytes.append(chunk, n);
            std::fclose(f);
        }
        // A file that cannot be opened counts as size 0, so its path still enters the hash.
        hash = Fnv1a(hash, std::to_string(bytes.size()));
        hash = Fnv1a(hash, bytes);
    }
    return hash;
}

}  // namespace contenthash
