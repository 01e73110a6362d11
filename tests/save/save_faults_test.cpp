// A save that fails part-way never harms the files already on disk: injected faults of each step
// of the write, and a process killed at random moments while it saves again and again.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/files.h"
#include "platform/core/log.h"
#include "save/SaveData.h"
#include "save/save_test_support.h"

namespace Corvanel::Save {
namespace {

using savetest::ReadBytes;

enum class Step { Write, Fsync, Close, Rename };

// The real system calls, except that one step fails for the temporary file whose name ends in
// `target`.
class FaultyOps : public uv::files::FileOps {
public:
    FaultyOps(Step step, int err, std::string target, std::size_t failAfterBytes)
        : step_(step), err_(err), target_(std::move(target)), failAfter_(failAfterBytes)
    {
    }
    bool Triggered() const { return triggered_; }

    int Open(const char* path, int flags, mode_t mode) override
    {
        int fd = real_.Open(path, flags, mode);
        if (fd >= 0 && savetest::GenericTempName(path).ends_with(target_)) targetFd_ = fd;
        return fd;
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override
    {
        if (step_ == Step::Write && fd == targetFd_) {
            if (written_ >= failAfter_) return Fail();
            size = std::min(size, failAfter_ - written_);
        }
        ssize_t n = real_.Write(fd, data, size);
        if (fd == targetFd_ && n > 0) written_ += static_cast<std::size_t>(n);
        return n;
    }
    int Fsync(int fd) override { return step_ == Step::Fsync && fd == targetFd_ ? Fail() : real_.Fsync(fd); }
    int Close(int fd) override
    {
        int rc = real_.Close(fd);  // a failing close still releases the descriptor
        if (step_ == Step::Close && fd == targetFd_) {
            targetFd_ = -1;
            return Fail();
        }
        return rc;
    }
    int Rename(const char* from, const char* to) override
    {
        return step_ == Step::Rename && savetest::GenericTempName(from).ends_with(target_) ? Fail()
                                                                                  : real_.Rename(from, to);
    }
    int Unlink(const char* path) override { return real_.Unlink(path); }

private:
    int Fail()
    {
        triggered_ = true;
        errno = err_;
        return -1;
    }
    uv::files::FileOps& real_ = uv::files::PosixFileOps();
    Step step_;
    int err_;
    std::string target_;
    std::size_t failAfter_;
    std::size_t written_ = 0;
    int targetFd_ = -1;
    bool triggered_ = false;
};

class SaveFaults : public savetest::SaveFolderTest {
protected:
    static Status SaveHp(int hp)
    {
        SaveData data;
        data.SaveValue("Hp", hp);
        data.SaveValue("Padding", std::string(200, 'p'));
        return data.SaveDataFile();
    }
};

TEST_F(SaveFaults, FailedStepReportsTheErrorAndLeavesThePreviousFilesByteIdentical)
{
    const std::string mainTemp = "fileName.savefile.tmp";
    const std::string backupTemp = "fileName.savefile.bak.tmp";
    struct Case {
        const char* name;
        Step step;
        int err;
        std::string target;
        std::size_t failAfter;
        const char* reason;
    };
    const std::vector<Case> cases = {
        {"write fails after 10 bytes", Step::Write, EIO, mainTemp, 10, "write failed"},
        {"disk full at the first byte", Step::Write, ENOSPC, mainTemp, 0, "No space left on device"},
        {"flush to disk fails", Step::Fsync, EIO, mainTemp, 0, "flush to disk failed"},
        {"close fails", Step::Close, EIO, mainTemp, 0, "close failed"},
        {"rename fails", Step::Rename, EACCES, mainTemp, 0, "rename over the old file failed"},
        // The backup is a second name of the previous file, put in place by a rename; no byte of
        // it is written (see save_writer_test.cpp).
        {"rename of the backup fails", Step::Rename, EXDEV, backupTemp, 0, "cannot write the backup"},
    };
    ASSERT_TRUE(SaveHp(1).ok());
    ASSERT_TRUE(SaveHp(2).ok());
    const std::string mainBefore = ReadBytes(MainFile());

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A failure after the backup was written leaves it a copy of the main file, also a good save.
        const std::string backupBefore = ReadBytes(BackupFile());
        FaultyOps ops(c.step, c.err, c.target, c.failAfter);
        Status saved = [&] {
            uv::files::ScopedFileOps scoped(ops);
            return SaveHp(3);
        }();
        ASSERT_TRUE(ops.Triggered());
        ASSERT_FALSE(saved.ok());
        EXPECT_NE(saved.message().find(c.reason), std::string::npos) << saved.message();
        EXPECT_EQ(ReadBytes(MainFile()), mainBefore);
        if (c.target == backupTemp) {
            EXPECT_EQ(ReadBytes(BackupFile()), backupBefore);
        } else {
            EXPECT_EQ(ReadBytes(BackupFile()), mainBefore);
        }
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "Data")) {
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        }
    }
}

TEST_F(SaveFaults, ProcessKilledAtRandomMomentsAlwaysLeavesAFileThatLoads)
{
    UseSettings(Encrypted());
    ASSERT_TRUE(SaveHp(0).ok());
    std::mt19937 random(20240611);  // fixed seed: the same moments on every run
    std::uniform_int_distribution<int> delayUs(0, 20000);
    int lastSeen = 0;
    for (int round = 1; round <= 30; ++round) {
        SCOPED_TRACE(round);
        pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            uv::log::SetQuiet(true);
            for (int i = 0;; ++i) (void)SaveHp(round * 100000 + i);
        }
        usleep(static_cast<useconds_t>(delayUs(random)));
        kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status));

        SaveData loaded;
        Status s = loaded.LoadDataFile();
        ASSERT_TRUE(s.ok()) << s.message();
        ASSERT_TRUE(loaded.SuccessLoad());
        EXPECT_EQ(loaded.LoadedFrom(), MainFile());  // the main file itself is never left broken
        int hp = -1;
        ASSERT_TRUE(loaded.LoadValue("Hp", hp).ok());
        EXPECT_GE(hp, lastSeen);  // the old save or a newer one, never an older one
        lastSeen = hp;
    }
}

}  // namespace
}  // namespace Corvanel::Save
