// The save writer in the background: what one save does to the disk, the newest save winning, loads
// that never see an older file, outcomes that reach the caller, shutdown and fork. The writer's
// thread is held where a test needs it by a gate in its file calls; the flush is the only barrier.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <condition_variable>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/content/files.h"
#include "platform/core/log.h"
#include "save/SaveData.h"
#include "save/SaveFile.h"
#include "save/SaveWriter.h"
#include "save/save_test_support.h"

namespace Corvanel::Save {
namespace {

using savetest::ReadBytes;
using savetest::WriteBytes;

// The real calls, watched: what is written where, how often the disk is flushed, what is renamed.
// With `holdFirstWrite` the first write of a main save file's temporary file waits until Release.
// Called on the writer's thread; read by the test after a flush (or under the lock).
class WatchedOps : public uv::files::FileOps {
public:
    explicit WatchedOps(bool holdFirstWrite = false) : hold_(holdFirstWrite) {}

    /// Waits until the writer is held at its first write.
    void WaitUntilHeld()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [&] { return held_; });
    }
    void Release()
    {
        std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }

    int Open(const char* path, int flags, mode_t mode) override
    {
        int fd = real_.Open(path, flags, mode);
        std::lock_guard lock(mutex_);
        if (fd >= 0) paths_[fd] = savetest::GenericTempName(path);
        return fd;
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override
    {
        {
            std::unique_lock lock(mutex_);
            const std::string& path = paths_[fd];
            if (hold_ && !held_ && std::string_view(path).ends_with(".savefile.tmp")) {
                held_ = true;
                changed_.notify_all();
                changed_.wait(lock, [&] { return released_; });
            }
            written_[path] += std::string(static_cast<const char*>(data), size);
        }
        return real_.Write(fd, data, size);
    }
    int Fsync(int fd) override
    {
        {
            std::lock_guard lock(mutex_);
            ++fsyncs_;
        }
        return real_.Fsync(fd);
    }
    int Close(int fd) override
    {
        {
            std::lock_guard lock(mutex_);
            finished_.emplace_back(paths_[fd], std::move(written_[paths_[fd]]));
            written_.erase(paths_[fd]);
            paths_.erase(fd);
        }
        return real_.Close(fd);
    }
    int Rename(const char* from, const char* to) override
    {
        {
            std::lock_guard lock(mutex_);
            renames_.emplace_back(std::filesystem::path(savetest::GenericTempName(from)).filename().string(),
                                  std::filesystem::path(to).filename().string());
        }
        return real_.Rename(from, to);
    }
    int Unlink(const char* path) override { return real_.Unlink(path); }

    int Fsyncs()
    {
        std::lock_guard lock(mutex_);
        return fsyncs_;
    }
    std::vector<std::pair<std::string, std::string>> Renames()
    {
        std::lock_guard lock(mutex_);
        return renames_;
    }
    /// (file name, bytes) of every file closed, in order; folders are listed with no bytes.
    std::vector<std::pair<std::string, std::string>> Files()
    {
        std::lock_guard lock(mutex_);
        std::vector<std::pair<std::string, std::string>> out;
        for (const auto& [path, bytes] : finished_) out.emplace_back(std::filesystem::path(path).filename().string(), bytes);
        return out;
    }

private:
    uv::files::FileOps& real_ = uv::files::PosixFileOps();
    std::mutex mutex_;
    std::condition_variable changed_;
    const bool hold_;
    bool held_ = false;
    bool released_ = false;
    std::map<int, std::string> paths_;
    std::map<std::string, std::string> written_;
    std::vector<std::pair<std::string, std::string>> finished_;
    std::vector<std::pair<std::string, std::string>> renames_;
    int fsyncs_ = 0;
};

class SaveWriterTest : public savetest::SaveFolderTest {
protected:
    void TearDown() override
    {
        SaveWriter::Shared().Flush();
        savetest::SaveFolderTest::TearDown();
    }
    static SaveData WithHp(int hp)
    {
        SaveData data;
        data.SaveValue("Hp", hp);
        return data;
    }
    static int HpOf(std::string_view bytes)
    {
        Result<SaveFile> file = SaveFile::Decode(bytes, std::nullopt);
        if (!file) return -1;
        Result<OrderedMap> map = file->ToMap();
        int hp = -1;
        if (!map || map->Find("Hp") == nullptr) return -1;
        SaveData data;
        data.AddToDictionary("Hp", *map->Find("Hp"));
        return data.LoadValue("Hp", hp).ok() ? hp : -1;
    }
    /// Queues a save of `hp`; its outcomes are added to `heard`.
    static void Queue(int hp, std::vector<std::string>& heard, int slot = 0)
    {
        SaveData data = WithHp(hp);
        auto done = [&heard, hp](const Status& s) { heard.push_back(std::to_string(hp) + (s ? " ok" : " " + s.message())); };
        Status queued = slot == 0 ? data.QueueSaveDataFile(done) : data.QueueSaveDataFile(slot, done);
        ASSERT_TRUE(queued.ok()) << queued.message();
    }
};

TEST_F(SaveWriterTest, ASaveFlushesTheFileAndTheFolderOnceAndKeepsThePreviousFileWithoutCopyingIt)
{
    struct Case {
        const char* name;
        bool damaged;  // the previous main file
        std::filesystem::path (*kept)(const std::filesystem::path&);
    };
    const Case cases[] = {
        {"a good previous file becomes the backup", false, &SaveData::BackupPath},
        {"a damaged previous file is kept aside", true, &SaveData::DamagedCopyPath},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(dir_ / "Data");
        ASSERT_TRUE(WithHp(1).SaveDataFile().ok());
        ASSERT_TRUE(WithHp(2).SaveDataFile().ok());
        if (c.damaged) WriteBytes(MainFile(), "damaged");
        const std::string previous = ReadBytes(MainFile());
        const std::string backupBefore = ReadBytes(BackupFile());

        WatchedOps ops;
        {
            uv::files::ScopedFileOps scoped(ops);
            ASSERT_TRUE(WithHp(3).SaveDataFile().ok());
        }
        EXPECT_EQ(ops.Fsyncs(), 2);
        const auto files = ops.Files();
        ASSERT_EQ(files.size(), 2u);  // the new file, then the folder
        EXPECT_EQ(files[0].first, "fileName.savefile.tmp");
        EXPECT_EQ(HpOf(files[0].second), 3);
        EXPECT_EQ(files[1], (std::pair<std::string, std::string>{"Data", ""}));
        const std::string keptName = c.kept(MainFile()).filename().string();
        EXPECT_EQ(ops.Renames(), (std::vector<std::pair<std::string, std::string>>{
                                     {keptName + ".tmp", keptName}, {"fileName.savefile.tmp", "fileName.savefile"}}));

        EXPECT_EQ(ReadBytes(c.kept(MainFile())), previous);
        if (c.damaged) {
            EXPECT_EQ(ReadBytes(BackupFile()), backupBefore);  // the damaged file never becomes the backup
        }
        EXPECT_EQ(HpOf(ReadBytes(MainFile())), 3);
        for (const auto& entry : std::filesystem::directory_iterator(dir_ / "Data")) {
            EXPECT_NE(entry.path().extension(), ".tmp") << entry.path();
        }
    }
}

TEST_F(SaveWriterTest, SavesQueuedDuringAWriteAreWrittenOnceWithTheNewestBytes)
{
    ASSERT_TRUE(WithHp(0).SaveDataFile().ok());
    std::vector<std::string> heard;
    WatchedOps ops(/*holdFirstWrite=*/true);
    uv::files::ScopedFileOps scoped(ops);

    Queue(1, heard);
    ops.WaitUntilHeld();  // 1 is being written
    EXPECT_TRUE(SaveWriter::Shared().Pending(MainFile()));
    Queue(2, heard);
    Queue(7, heard, 2);  // another file is not dropped for the main file's newer save
    EXPECT_FALSE(std::filesystem::exists(SaveData::SaveFilePath(2)));
    EXPECT_TRUE(SaveData::FileExists(SaveData::SaveFilePath(2)));  // on its way counts
    Queue(3, heard);
    ops.Release();
    SaveWriter::Shared().Flush();

    std::vector<int> mainWrites;
    std::vector<int> slotWrites;
    for (const auto& [name, bytes] : ops.Files()) {
        if (name == "fileName.savefile.tmp") mainWrites.push_back(HpOf(bytes));
        if (name == "fileName2.savefile.tmp") slotWrites.push_back(HpOf(bytes));
    }
    EXPECT_EQ(mainWrites, (std::vector<int>{1, 3}));  // never 2, and never an older save after a newer
    EXPECT_EQ(slotWrites, (std::vector<int>{7}));
    EXPECT_EQ(HpOf(ReadBytes(MainFile())), 3);
    EXPECT_EQ(HpOf(ReadBytes(dir_ / "Data" / "fileName2.savefile")), 7);
    // The dropped save hears the outcome of the one that replaced it.
    EXPECT_EQ(heard, (std::vector<std::string>{"1 ok", "2 ok", "3 ok", "7 ok"}));
    EXPECT_FALSE(SaveWriter::Shared().Pending(MainFile()));
}

TEST_F(SaveWriterTest, AReadRightAfterASaveSeesItAndTheSaveHasBeenHeardOf)
{
    ASSERT_TRUE(WithHp(1).SaveDataFile().ok());
    struct Case {
        const char* name;
        int slot;  // 0: the main file
        std::function<int()> read;
    };
    const std::vector<Case> cases = {
        {"a load", 0, [] {
             SaveData data;
             int hp = -1;
             EXPECT_TRUE(data.LoadDataFile().ok());
             return data.LoadValue("Hp", hp).ok() ? hp : -1;
         }},
        {"a load of a slot", 4, [] {
             SaveData data;
             int hp = -1;
             EXPECT_TRUE(data.LoadDataFile(4).ok());
             return data.LoadValue("Hp", hp).ok() ? hp : -1;
         }},
        {"a read of the file", 0, [this] {
             Result<OrderedMap> map = SaveData::ReadSaveFile(MainFile(), false, "");
             return map && map->Find("Hp") != nullptr ? std::stoi(*map->Find("Hp")) : -1;
         }},
    };
    int hp = 10;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ++hp;
        std::vector<std::string> heard;
        Queue(hp, heard, c.slot);
        EXPECT_TRUE(SaveData::FileExists(c.slot == 0 ? MainFile() : SaveData::SaveFilePath(c.slot)));
        EXPECT_EQ(c.read(), hp);
        // Outcomes are only heard at a flush or a poll: the read flushed.
        EXPECT_EQ(heard, (std::vector<std::string>{std::to_string(hp) + " ok"}));
    }
}

// Fails one call for paths ending in `target`.
class FailingOps : public uv::files::FileOps {
public:
    enum class Call { Fsync, Rename };
    FailingOps(Call call, std::string target) : call_(call), target_(std::move(target)) {}
    int Open(const char* path, int flags, mode_t mode) override
    {
        int fd = real_.Open(path, flags, mode);
        if (fd >= 0 && savetest::GenericTempName(path).ends_with(target_)) targetFd_ = fd;
        return fd;
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override { return real_.Write(fd, data, size); }
    int Fsync(int fd) override
    {
        if (call_ == Call::Fsync && fd == targetFd_) return Fail();
        return real_.Fsync(fd);
    }
    int Close(int fd) override { return real_.Close(fd); }
    int Rename(const char* from, const char* to) override
    {
        if (call_ == Call::Rename && savetest::GenericTempName(from).ends_with(target_)) return Fail();
        return real_.Rename(from, to);
    }
    int Unlink(const char* path) override { return real_.Unlink(path); }

private:
    static int Fail()
    {
        errno = EIO;
        return -1;
    }
    uv::files::FileOps& real_ = uv::files::PosixFileOps();
    Call call_;
    std::string target_;
    int targetFd_ = -1;
};

TEST_F(SaveWriterTest, AFailedWriteReachesItsCallerAtTheNextPollAndNeverAsSuccess)
{
    struct Case {
        const char* name;
        FailingOps::Call call;
        const char* target;
        const char* reason;
        bool fileWritten;
    };
    const Case cases[] = {
        {"the save file cannot be flushed", FailingOps::Call::Fsync, "fileName.savefile.tmp", "flush to disk failed",
         false},
        {"the saved-file flag cannot be kept", FailingOps::Call::Rename, "prefs.json.tmp",
         "save file written, but the preferences could not record it", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uv::Prefs::Shared().DeleteKey(SaveData::kSavedFlag);  // the first save on this device
        std::filesystem::remove_all(dir_ / "Data");
        std::vector<std::string> heard;
        FailingOps ops(c.call, c.target);
        {
            uv::files::ScopedFileOps scoped(ops);
            Queue(5, heard);
            SaveWriter::Shared().Flush();
        }
        ASSERT_EQ(heard.size(), 1u);
        EXPECT_NE(heard[0].find(c.reason), std::string::npos) << heard[0];
        EXPECT_EQ(std::filesystem::exists(MainFile()), c.fileWritten);
    }

    // Heard at a poll, once, and not before the write has finished.
    std::vector<std::string> heard;
    FailingOps ops(FailingOps::Call::Fsync, "fileName.savefile.tmp");
    uv::files::ScopedFileOps scoped(ops);
    Queue(6, heard);
    EXPECT_TRUE(heard.empty());
    SaveWriter::Shared().Flush();
    SaveWriter::Shared().Poll();
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(SaveWriterTest, ShutdownWritesEverythingQueuedAndALaterSaveStartsTheWriterAgain)
{
    std::vector<std::string> heard;
    for (int slot = 1; slot <= 3; ++slot) Queue(slot * 10, heard, slot);
    SaveWriter::Shared().Shutdown();
    EXPECT_EQ(heard, (std::vector<std::string>{"10 ok", "20 ok", "30 ok"}));
    for (int slot = 1; slot <= 3; ++slot) {
        EXPECT_EQ(HpOf(ReadBytes(SaveData::SaveFilePath(slot))), slot * 10);
    }
    ASSERT_TRUE(WithHp(4).SaveDataFile().ok());
    EXPECT_EQ(HpOf(ReadBytes(MainFile())), 4);
}

TEST_F(SaveWriterTest, AChildProcessForkedDuringAWriteSavesWithAWriterOfItsOwn)
{
    ASSERT_TRUE(WithHp(1).SaveDataFile().ok());
    std::vector<std::string> heard;
    WatchedOps ops(/*holdFirstWrite=*/true);
    uv::files::ScopedFileOps scoped(ops);
    Queue(3, heard);
    ops.WaitUntilHeld();  // the parent's writer is in the middle of its write

    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        alarm(30);  // a child whose writer never writes would wait for ever
        uv::log::SetQuiet(true);
        _exit(WithHp(2).SaveDataFile(2).ok() ? 0 : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "the child died of signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(HpOf(ReadBytes(SaveData::SaveFilePath(2))), 2);  // the child's save, while the parent's waits
    EXPECT_EQ(HpOf(ReadBytes(MainFile())), 1);

    ops.Release();
    SaveWriter::Shared().Flush();
    EXPECT_EQ(heard, (std::vector<std::string>{"3 ok"}));
    EXPECT_EQ(HpOf(ReadBytes(MainFile())), 3);
}

}  // namespace
}  // namespace Corvanel::Save
