#include "platform/content/packaged.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <iterator>
#include <system_error>
#include <unordered_set>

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

/// The content folder as set, and the same folder with its links followed, worked out on the first
/// look-up after each change of folder (a link in the folder's own path is allowed: only what lies
/// below it is held to it). The packaged files do not change while the game runs, so a folder
/// inside it found to be a plain folder (no link) is not looked at again until the folder changes.
struct RootState {
    std::filesystem::path root = DefaultRoot();
    std::optional<std::filesystem::path> canonical;
    std::unordered_set<std::string> plainFolders;
};

RootState& State()
{
    static RootState state;
    return state;
}

const std::filesystem::path& CanonicalRoot()
{
    RootState& s = State();
    if (!s.canonical) {
        std::error_code ec;
        auto canon = std::filesystem::weakly_canonical(s.root, ec);
        s.canonical = ec ? s.root.lexically_normal() : canon;
    }
    return *s.canonical;
}

/// True when `inner` is `outer` or lies below it (both normalised, absolute).
bool Within(const std::filesystem::path& outer, const std::filesystem::path& inner)
{
    auto o = outer.begin();
    auto i = inner.begin();
    for (; o != outer.end(); ++o, ++i) {
        // A trailing separator of the folder ("content/") reads as an empty last part.
        if (o->empty() && std::next(o) == outer.end()) break;
        if (i == inner.end() || *o != *i) return false;
    }
    return true;
}

struct Found {
    std::filesystem::path full;
    /// The kind of what the name leads to (not_found when nothing is there).
    std::filesystem::file_type type = std::filesystem::file_type::not_found;
};

/// The checked path of a packaged name. The name is held to the folder by its parts ("..", an
/// absolute path or a drive are refused without touching the disk); then each part below the
/// folder is looked at once, and only a name that passes through a link is followed to the end and
/// compared with the folder, so that a link may point inside the folder but never out of it. A
/// name whose parts stop existing before its end resolves to where it would be (it names nothing).
std::optional<Found> Find(std::string_view name)
{
    std::filesystem::path rel(name);
    if (name.empty() || rel.is_absolute() || rel.has_root_name() || rel.has_root_directory()) return std::nullopt;
    for (const auto& part : rel) {
        if (part == "..") return std::nullopt;
    }
    Found found{State().root / rel};
    std::filesystem::path at = State().root;
    bool throughLink = false;
    auto& plainFolders = State().plainFolders;
    for (auto part = rel.begin(); part != rel.end(); ++part) {
        if (part->empty() || *part == ".") continue;
        at /= *part;
        const bool last = std::next(part) == rel.end();
        if (!last && plainFolders.count(at.native()) != 0) continue;
        std::error_code ec;
        const auto status = std::filesystem::symlink_status(at, ec);
        if (!last && !ec && status.type() == std::filesystem::file_type::directory) plainFolders.insert(at.native());
        found.type = status.type();
        if (ec || status.type() == std::filesystem::file_type::not_found) {
            // Nothing more of the name is there: it names no file, and no link leads anywhere.
            found.type = std::filesystem::file_type::not_found;
            return found;
        }
        if (status.type() == std::filesystem::file_type::symlink) {
            throughLink = true;
            break;
        }
    }
    if (throughLink) {
        // Through a link the name must lead to something: where a link to nothing would point is
        // not known until something is made there.
        std::error_code ec;
        const auto canon = std::filesystem::canonical(found.full, ec);
        if (ec || !Within(CanonicalRoot(), canon)) return std::nullopt;
        found.type = std::filesystem::status(canon, ec).type();
        if (ec) return std::nullopt;
    }
    return found;
}
}  // namespace

void SetRoot(const std::filesystem::path& root)
{
    State().root = root;
    State().canonical.reset();
    State().plainFolders.clear();
}

const std::filesystem::path& Root() { return State().root; }

std::optional<std::filesystem::path> Resolve(std::string_view name)
{
    auto found = Find(name);
    if (!found) return std::nullopt;
    return std::move(found->full);
}

bool Exists(std::string_view name)
{
    auto found = Find(name);
    return found && found->type == std::filesystem::file_type::regular;
}

std::optional<std::string> ReadText(std::string_view name)
{
    auto found = Find(name);
    if (!found || found->type != std::filesystem::file_type::regular) return std::nullopt;
    const int fd = open(found->full.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat info {};
    std::optional<std::string> bytes;
    if (fstat(fd, &info) == 0 && S_ISREG(info.st_mode)) {
        bytes.emplace(static_cast<size_t>(info.st_size), '\0');
        size_t got = 0;
        while (got < bytes->size()) {
            const ssize_t n = read(fd, bytes->data() + got, bytes->size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        if (got != bytes->size()) bytes.reset();
    }
    close(fd);
    return bytes;
}

}  // namespace uv::packaged
