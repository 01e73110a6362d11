#include "platform/content/packaged.h"

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <system_error>
#include <unistd.h>

namespace uv::packaged {
namespace {
std::filesystem::path DefaultRoot()
{
    if (const char* env = std::getenv("UNDERVEIN_CONTENT_DIR"); env != nullptr && *env != '\0') return env;
    std::error_code ec;
    // Next to the executable's folder (build/release/undervein → ../../content), then here.
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof(buf) - 1);
    if (n > 0) {
        buf[n] = '\0';
        std::filesystem::path dir = std::filesystem::path(buf).parent_path();
        for (int i = 0; i < 4 && !dir.empty(); ++i) {
            if (std::filesystem::is_directory(dir / "content" / "scenes", ec)) return dir / "content";
            dir = dir.parent_path();
        }
    }
    return std::filesystem::current_path(ec) / "content";
}

std::filesystem::path& RootRef()
{
    static std::filesystem::path root = DefaultRoot();
    return root;
}
}  // namespace

void SetRoot(const std::filesystem::path& root) { RootRef() = root; }
const std::filesystem::path& Root() { return RootRef(); }

std::optional<std::filesystem::path> Resolve(std::string_view name)
{
    std::filesystem::path rel(name);
    if (name.empty() || rel.is_absolute() || rel.has_root_name()) return std::nullopt;
    for (const auto& part : rel) {
        if (part == "..") return std::nullopt;
    }
    std::error_code ec;
    std::filesystem::path full = Root() / rel;
    // Links inside the folder may not lead out of it.
    if (std::filesystem::exists(full, ec)) {
        auto canonRoot = std::filesystem::weakly_canonical(Root(), ec);
        auto canon = std::filesystem::weakly_canonical(full, ec);
        if (ec) return std::nullopt;
        auto [r, f] = std::mismatch(canonRoot.begin(), canonRoot.end(), canon.begin(), canon.end());
        if (r != canonRoot.end()) return std::nullopt;
    }
    return full;
}

bool Exists(std::string_view name)
{
    auto p = Resolve(name);
    std::error_code ec;
    return p && std::filesystem::is_regular_file(*p, ec);
}

std::optional<std::string> ReadText(std::string_view name)
{
    auto p = Resolve(name);
    std::error_code ec;
    if (!p || !std::filesystem::is_regular_file(*p, ec)) return std::nullopt;
    std::ifstream in(*p, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream ss;
    ss << in.rdbuf();
    return ss.str();
}

}  // namespace uv::packaged
