// Files of the player's machine: where data lives, whole-file reads, and the atomic write.
#include "platform/content/files.h"
#include "platform/content/temp_files.h"
#include "support/test_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

fs::path TestFolder() { return FreshTestFolder("files"); }

std::string Slurp(const fs::path& p) { return ReadWholeFile(p); }

// Sets an environment variable for the life of the object, then puts the old value back.
class ScopedEnv {
public:
    // A null `value` means the variable must be unset while the object lives. `name` is kept as a
    // bare pointer, so it has to outlive the object; the tests pass string literals.
    ScopedEnv(const char* name, const char* value) : name_(name)
    {
        // The old value is copied before the change, because a later setenv may overwrite or free
        // the text that getenv points to.
        if (const char* old = std::getenv(name)) old_ = old;
        if (value != nullptr) {
            setenv(name, value, 1);
        } else {
            unsetenv(name);
        }
    }
    ~ScopedEnv()
    {
        if (old_) {
            setenv(name_, old_->c_str(), 1);
        } else {
            unsetenv(name_);
        }
    }

private:
    const char* name_;
    // Empty when the variable did not exist, which the destructor must tell apart from one that
    // was set to empty text.
    std::optional<std::string> old_;
};

// Passes calls to the system and writes down each one (with the path for opens and renames).
// A file's name, a temporary one as "<target>.tmp" (its process id and random part dropped).
std::string Named(const fs::path& path)
{
    std::string name = path.filename().string();
    // Other names return here unchanged. The cuts below rely on a temporary name having its two
    // extra parts: without a dot, rfind gives npos and resize would throw.
    if (!uv::files::IsTempFileName(name)) return name;
    // With invented parts, slot.sav.41.ab.tmp loses .tmp, then .ab, then .41, and comes back as
    // slot.sav.tmp, so a test can compare it with fixed text.
    name.resize(name.size() - 4);
    name.resize(name.rfind('.'));
    name.resize(name.rfind('.'));
    return name + ".tmp";
}

bool HoldsTempFiles(const fs::path& dir)
{
    for (const auto& entry : fs::directory_iterator(dir)) {
        if (uv::files::IsTempFileName(entry.path().filename().string())) return true;
    }
    return false;
}

// Installed with ScopedFileOps around a write. Apart from the failures a test asks for, calls
// reach the real system, so the files on disk can be checked too. Use a new object for each write,
// since the remembered folder descriptor is not cleared on close.
class RecordingOps : public uv::files::FileOps {
public:
    std::vector<std::string> calls;
    std::size_t maxChunk = static_cast<std::size_t>(-1);  // largest piece one write accepts
    bool interruptEveryOtherWrite = false;
    bool writeMakesNoProgress = false;
    int dirFsyncErrno = 0;

    int Open(const char* path, int flags, mode_t mode) override
    {
        int fd = real.Open(path, flags, mode);
        // Remembers the folder's descriptor, as Fsync and Close get only a number and must tell
        // the folder from the file.
        if (fs::is_directory(path)) dirFd_ = fd;
        calls.push_back("open " + Named(path));
        return fd;
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override
    {
        // The flag flips on each call, starting from false, so calls 1, 3 and 5 fail with EINTR
        // and calls 2, 4 and 6 go through. These failures return before anything is recorded.
        if (interruptEveryOtherWrite && (interrupt_ = !interrupt_)) {
            errno = EINTR;
            return -1;
        }
        if (writeMakesNoProgress) return 0;
        // Writes in a row count as one entry, so the expected list does not depend on how many
        // pieces the data went out in.
        if (calls.empty() || calls.back() != "write") calls.push_back("write");
        // With maxChunk 7, the 1000 bytes of the cases below need at least 143 accepted writes:
        // 142 of 7 bytes and one of 6.
        return real.Write(fd, data, std::min(size, maxChunk));
    }
    int Fsync(int fd) override
    {
        calls.push_back(fd == dirFd_ ? "fsync folder" : "fsync file");
        if (fd == dirFd_ && dirFsyncErrno != 0) {
            errno = dirFsyncErrno;
            return -1;
        }
        return real.Fsync(fd);
    }
    int Close(int fd) override
    {
        calls.push_back(fd == dirFd_ ? "close folder" : "close file");
        return real.Close(fd);
    }
    int Rename(const char* from, const char* to) override
    {
        calls.push_back("rename " + Named(from) + " " +
                        fs::path(to).filename().string());
        return real.Rename(from, to);
    }
    int Unlink(const char* path) override
    {
        calls.push_back("unlink " + fs::path(path).filename().string());
        return real.Unlink(path);
    }

private:
    uv::files::FileOps& real = uv::files::PosixFileOps();
    int dirFd_ = -2;
    bool interrupt_ = false;
};

// The three variables are pinned first, so the settings of the machine running the test cannot
// decide the result. Each step up to /chosen then adds a source that outranks the ones before it.
TEST(Files, PersistentDataPathPrecedence)
{
    ScopedEnv data("UNDERVEIN_DATA_DIR", nullptr);
    ScopedEnv xdg("XDG_DATA_HOME", nullptr);
    ScopedEnv home("HOME", "/home/miner");
    EXPECT_EQ(uv::files::PersistentDataPath(), fs::path("/home/miner/.local/share/Undervein"));
    setenv("XDG_DATA_HOME", "/xdg", 1);
    EXPECT_EQ(uv::files::PersistentDataPath(), fs::path("/xdg/Undervein"));
    setenv("UNDERVEIN_DATA_DIR", "/portable", 1);
    EXPECT_EQ(uv::files::PersistentDataPath(), fs::path("/portable"));
    uv::files::SetPersistentDataPath("/chosen");
    EXPECT_EQ(uv::files::PersistentDataPath(), fs::path("/chosen"));
    // An empty path takes the override back. It also keeps /chosen from reaching later tests in
    // the same process, which ScopedEnv would not undo.
    uv::files::SetPersistentDataPath({});
    EXPECT_EQ(uv::files::PersistentDataPath(), fs::path("/portable"));
}

TEST(Files, WriteFlushesTheFileRenamesItOverAndFlushesTheFolder)
{
    const fs::path dir = TestFolder();
    const fs::path file = dir / "slot.sav";
    std::ofstream(file) << "old content that is longer";
    // The explicit length keeps the zero byte and what follows; without it the string would end
    // after `new`.
    const std::string data("new\0bytes, no final line break", 30);

    RecordingOps ops;
    {
        uv::files::ScopedFileOps scoped(ops);
        ASSERT_TRUE(uv::files::WriteAllBytes(file, data).ok);
    }
    EXPECT_EQ(Slurp(file), data);
    EXPECT_FALSE(HoldsTempFiles(dir));
    // The content is flushed before the rename, so a crash cannot leave the name on unwritten
    // data, and the folder is flushed after it, so that the rename itself lasts.
    const std::vector<std::string> expected = {"open slot.sav.tmp",
                                               "write",
                                               "fsync file",
                                               "close file",
                                               "rename slot.sav.tmp slot.sav",
                                               "open " + dir.filename().string(),
                                               "fsync folder",
                                               "close folder"};
    EXPECT_EQ(ops.calls, expected);
}

TEST(Files, WriteLoopAndFolderFlushCases)
{
    struct Case {
        const char* name;
        void (*setup)(RecordingOps&);
        bool ok;
        const char* reason;
        bool replaced;  // the new content is in place afterwards
    };
    // `ok` and `replaced` differ in the third case: the rename has already happened when the
    // folder flush fails, so a failure is reported although the new content is in place. EINVAL
    // from that flush counts as success.
    const std::vector<Case> cases = {
        {"short writes and interrupted calls",
         [](RecordingOps& o) {
             o.maxChunk = 7;
             o.interruptEveryOtherWrite = true;
         },
         true, "", true},
        {"a write that makes no progress", [](RecordingOps& o) { o.writeMakesNoProgress = true; }, false,
         "No space left on device", false},
        {"folder flush fails", [](RecordingOps& o) { o.dirFsyncErrno = EIO; }, false,
         "file replaced, but flushing its folder failed", true},
        {"folder flush not supported", [](RecordingOps& o) { o.dirFsyncErrno = EINVAL; }, true, "", true},
    };
    const fs::path dir = TestFolder();
    const std::string data(1000, 'x');
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const fs::path file = dir / "f.bin";
        std::ofstream(file, std::ios::trunc) << "before";
        RecordingOps ops;
        c.setup(ops);
        uv::files::WriteResult result;
        {
            uv::files::ScopedFileOps scoped(ops);
            result = uv::files::WriteAllBytes(file, data);
        }
        EXPECT_EQ(result.ok, c.ok);
        EXPECT_NE(result.reason.find(c.reason), std::string::npos) << result.reason;
        EXPECT_EQ(Slurp(file), c.replaced ? data : "before");
        EXPECT_FALSE(HoldsTempFiles(dir));
    }
}

TEST(Files, ReadWholeFile)
{
    const fs::path dir = TestFolder();
    const fs::path file = dir / "data.bin";
    // Three byte-order-mark bytes, two braces and the zero byte make 6; they must come back
    // untouched.
    const std::string bytes("\xEF\xBB\xBF{}\0\n", 6);
    std::ofstream(file, std::ios::binary) << bytes;

    EXPECT_EQ(uv::files::ReadAllBytes(file), bytes);
    // The limit is inclusive: 6 bytes pass with a limit of 6 and are refused with 5.
    EXPECT_EQ(uv::files::ReadFile(file, 6).bytes, bytes);
    EXPECT_EQ(uv::files::ReadFile(file, 5).error, uv::files::ReadError::TooLarge);
    EXPECT_EQ(uv::files::ReadFile(dir / "missing").error, uv::files::ReadError::NotFound);
    EXPECT_EQ(uv::files::ReadFile(dir).error, uv::files::ReadError::IoError);
    EXPECT_FALSE(uv::files::ReadAllText(dir / "missing").has_value());
}

TEST(Files, CreateDirectoryMakesParentsAndAcceptsAnExistingOne)
{
    const fs::path dir = TestFolder() / "a" / "b";
    EXPECT_FALSE(uv::files::Exists(dir));
    EXPECT_TRUE(uv::files::CreateDirectory(dir));
    EXPECT_TRUE(uv::files::CreateDirectory(dir));
    EXPECT_TRUE(uv::files::Exists(dir));
    std::ofstream(dir / "plain") << "x";
    EXPECT_FALSE(uv::files::CreateDirectory(dir / "plain"));  // a file is in the way
}

}  // namespace
