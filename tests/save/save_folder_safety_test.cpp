// What nobody else can do to the save folder: links planted where a write goes, temporary files of
// another write or of a crashed run, a second copy of the game on the same folder, two processes
// saving side by side, and a damaged preferences file next to a good save.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "platform/content/files.h"
#include "platform/content/prefs.h"
#include "platform/content/temp_files.h"
#include "platform/core/log.h"
#include "save/DataFolderLock.h"
#include "save/SaveData.h"
#include "save/SaveTool.h"
#include "save/save_test_support.h"

namespace Corvanel::Save {
namespace {

namespace fs = std::filesystem;
using savetest::ReadBytes;
using savetest::WriteBytes;

// Runs the real save, preferences and savetool writes in the test folder, then inspects what is on
// disk: contents, file types, modes and leftover names. Writers() gives the two link-planting
// tests one list of write paths, each paired with the file it replaces. PlantingOps and
// BackupRenameFails are slipped under those writes through ScopedFileOps and pass on to the real
// calls. Other processes are real forked children: a holder of the folder lock, an ended process
// id, two competing savers and a previous run. TearDown gives up the process's claim on the
// folder, so one test's claim does not reach the next.
bool IsLink(const fs::path& p)
{
    std::error_code ec;
    return fs::is_symlink(fs::symlink_status(p, ec));
}

// Looks at the name itself and does not follow a link, so a link to a regular file gives false, as
// does a missing path.
bool IsRegular(const fs::path& p)
{
    std::error_code ec;
    return fs::is_regular_file(fs::symlink_status(p, ec));
}

std::vector<fs::path> TempFilesIn(const fs::path& dir)
{
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
        if (uv::files::IsTempFileName(e.path().filename().string())) found.push_back(e.path());
    }
    return found;
}

// Runs savetool inside this process and returns its exit code. Normal output is dropped; the error
// text replaces *err when the caller asks for it.
int RunTool(const std::vector<std::string>& args, std::string* err = nullptr)
{
    std::ostringstream out, errText;
    const int code = SaveTool::Run(args, out, errText);
    if (err != nullptr) *err = errText.str();
    return code;
}

// The real calls; before the first temporary file is created something is put at its very name, the
// way a process racing the game would, and the flags of every temporary open are kept.
class PlantingOps : public uv::files::FileOps {
public:
    enum class Plant { Nothing, LinkToVictim, RegularFile };
    PlantingOps(Plant plant, fs::path victim) : plant_(plant), victim_(std::move(victim)) {}

    int Open(const char* path, int flags, mode_t mode) override
    {
        // Opens of other names pass straight through and are not recorded, so the flag and mode
        // checks see temporary files alone.
        if (uv::files::IsTempFileName(fs::path(path).filename().string())) {
            tempFlags.push_back(flags);
            tempModes.push_back(mode);
            // Plants once per object: planted stays set after the first hit. The write then finds
            // its first name taken and can succeed only under another one, and that second open is
            // recorded as well.
            if (plant_ != Plant::Nothing && planted.empty()) {
                planted = path;
                if (plant_ == Plant::LinkToVictim) {
                    fs::create_symlink(victim_, planted);
                } else {
                    WriteBytes(planted, "another write's bytes");
                }
            }
        }
        return real_.Open(path, flags, mode);
    }
    ssize_t Write(int fd, const void* data, std::size_t size) override { return real_.Write(fd, data, size); }
    int Fsync(int fd) override { return real_.Fsync(fd); }
    int Close(int fd) override { return real_.Close(fd); }
    int Rename(const char* from, const char* to) override { return real_.Rename(from, to); }
    int Unlink(const char* path) override { return real_.Unlink(path); }

    fs::path planted;
    std::vector<int> tempFlags;
    std::vector<mode_t> tempModes;

private:
    uv::files::FileOps& real_ = uv::files::PosixFileOps();
    Plant plant_;
    fs::path victim_;
};

class SaveFolderSafety : public savetest::SaveFolderTest {
protected:
    void SetUp() override
    {
        SaveFolderTest::SetUp();
        victim_ = dir_ / "victim.txt";
        WriteBytes(victim_, kVictim);
    }
    void TearDown() override
    {
        // The claim belongs to the process and not to the fixture object, so it has to be given up
        // explicitly, while the folder is still there.
        DataFolderLock::ReleaseGameClaim();
        SaveFolderTest::TearDown();
    }
    static Status SaveHp(int hp)
    {
        SaveData data;
        data.SaveValue("Hp", hp);
        return data.SaveDataFile();
    }
    static int HpIn(const fs::path& file)
    {
        // Gives -1 when the file cannot be read or has no Hp. The tests save only values from 0
        // up, so a negative result cannot be mistaken for a saved one.
        Result<OrderedMap> map = SaveData::ReadSaveFile(file, false, "");
        return map && map->Find("Hp") != nullptr ? std::stoi(*map->Find("Hp")) : -1;
    }

    // The three ways the game and savetool replace a file: each returns the file it wrote.
    struct Writer {
        const char* name;
        std::function<bool(SaveFolderSafety&)> write;
        std::function<fs::path(SaveFolderSafety&)> target;
    };
    // The function is static and the paths depend on dir_, so each lambda is handed the running
    // fixture. The target can be asked for before the write, which lets a test prepare that name
    // first.
    static std::vector<Writer> Writers()
    {
        return {
            {"a save", [](SaveFolderSafety&) { return SaveHp(5).ok(); },
             [](SaveFolderSafety& t) { return t.MainFile(); }},
            {"the preferences",
             [](SaveFolderSafety& t) {
                 uv::Prefs prefs(t.dir_ / "prefs.json");
                 prefs.SetInt("Language", prefs.GetInt("Language") + 1);  // a change to save
                 return prefs.Save().ok;
             },
             [](SaveFolderSafety& t) { return t.dir_ / "prefs.json"; }},
            {"a savetool output",
             [](SaveFolderSafety& t) {
                 return RunTool({"encrypt", t.MainFile().string(), "-o", (t.dir_ / "out.savefile").string(), "--key",
                                 "k"}) == SaveTool::kOk;
             },
             [](SaveFolderSafety& t) { return t.dir_ / "out.savefile"; }},
        };
    }

    static constexpr const char* kVictim = "a file of the player's that no save may touch";
    fs::path victim_;
};

TEST_F(SaveFolderSafety, WhatIsPlantedAtATemporaryNameIsNeverOpenedOrTakenOver)
{
    struct Plant {
        const char* name;
        PlantingOps::Plant what;  // at the name the write draws
        bool linkAtOldFixedName;  // "<file>.tmp", the name every write once used
    };
    const Plant plants[] = {
        {"a link at the old fixed name", PlantingOps::Plant::Nothing, true},
        {"a link at the drawn name", PlantingOps::Plant::LinkToVictim, false},
        {"another write's file at the drawn name", PlantingOps::Plant::RegularFile, false},
    };
    // Each writer meets each plant, nine rounds in the same folder, so a round has to clear away
    // what it planted before the next one starts.
    for (const Writer& w : Writers()) {
        for (const Plant& p : plants) {
            SCOPED_TRACE(std::string(w.name) + ", " + p.name);
            ASSERT_TRUE(SaveHp(1).ok());  // savetool's input; the save's previous file
            const fs::path target = w.target(*this);
            fs::path fixed = target;
            // Appends to the whole name: prefs.json becomes prefs.json.tmp. Replacing the
            // extension would give prefs.tmp, which is a different name.
            fixed += ".tmp";
            fs::remove(fixed);
            if (p.linkAtOldFixedName) fs::create_symlink(victim_, fixed);

            PlantingOps ops(p.what, victim_);
            bool written = false;
            {
                // The planting calls are in force for this one write only; SaveHp(1) above and the
                // checks below use the real ones. ops is declared outside the block so that it
                // outlives the scope and its records can be read afterwards.
                uv::files::ScopedFileOps scoped(ops);
                written = w.write(*this);
            }
            ASSERT_TRUE(written);
            EXPECT_EQ(ReadBytes(victim_), kVictim);
            EXPECT_TRUE(IsRegular(target));
            // Only the first writer stores Hp 5 in its target; the other two targets are not plain
            // saves of that value.
            if (target == MainFile()) {
                EXPECT_EQ(HpIn(target), 5);
            }
            ASSERT_FALSE(ops.tempFlags.empty());
            for (std::size_t i = 0; i < ops.tempFlags.size(); ++i) {
                // The mask leaves aside further flags such as the access mode. O_EXCL with O_CREAT
                // makes the open fail if the name exists, even as a link, O_NOFOLLOW refuses a
                // link as the last part of the path, and O_CLOEXEC keeps the descriptor out of
                // programs started later.
                EXPECT_EQ(ops.tempFlags[i] & (O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC),
                          O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC);
                // The mode is asked for at creation, so there is no moment at which group or
                // others could open the half-written file. The stat below checks that the finished
                // file ends up with the same bits.
                EXPECT_EQ(ops.tempModes[i], 0600u);
            }
            struct stat info {};
            ASSERT_EQ(::stat(target.c_str(), &info), 0);
            EXPECT_EQ(info.st_mode & 0777, 0600u);
            if (p.what == PlantingOps::Plant::RegularFile) {
                EXPECT_EQ(ReadBytes(ops.planted), "another write's bytes");
            }
            if (p.what == PlantingOps::Plant::LinkToVictim) {
                EXPECT_TRUE(IsLink(ops.planted));
            }
            if (p.linkAtOldFixedName) {
                EXPECT_TRUE(IsLink(fixed));
            }
            // Only what was planted is left: the write's own temporary file is gone.
            std::vector<fs::path> left = TempFilesIn(target.parent_path());
            // Removal is by equal path, so it relies on the name passed to Open and the one built
            // from parent_path() being spelled alike.
            if (!ops.planted.empty()) std::erase(left, ops.planted);
            EXPECT_TRUE(left.empty()) << left.front();
            // The next round has a new PlantingOps with an empty planted, so this file would be
            // counted there as a leftover.
            if (!ops.planted.empty()) fs::remove(ops.planted);
        }
    }
}

TEST_F(SaveFolderSafety, ALinkAtTheFileItselfIsNeverWrittenThrough)
{
    for (const Writer& w : Writers()) {
        SCOPED_TRACE(w.name);
        ASSERT_TRUE(SaveHp(1).ok());
        const fs::path target = w.target(*this);
        fs::remove(target);
        fs::remove(SaveData::DamagedCopyPath(target));
        // The link stands where the finished file goes. Opening the target for writing would
        // follow it into the victim, while a rename over it replaces the link itself.
        fs::create_symlink(victim_, target);
        ASSERT_TRUE(w.write(*this));
        EXPECT_EQ(ReadBytes(victim_), kVictim);
        EXPECT_TRUE(IsRegular(target));
        if (target == MainFile()) {
            // The save folder holds no links of the game's: this one is moved aside, as it is.
            EXPECT_TRUE(IsLink(SaveData::DamagedCopyPath(target)));
            EXPECT_EQ(HpIn(target), 5);
        }
        fs::remove(target);
    }
}

TEST_F(SaveFolderSafety, OnlyTheTemporaryFilesOfEndedRunsAreRemoved)
{
    // The child ends at once, and waitpid collects it. Until then it would remain as a zombie
    // whose id still counts as an existing process.
    const pid_t ended = fork();
    if (ended == 0) _exit(0);
    ASSERT_GT(ended, 0);
    ASSERT_EQ(waitpid(ended, nullptr, 0), ended);
    const std::string gone = std::to_string(ended);
    // The parent of the test runs at the same time and is not this process, so its id plays the
    // part of another running copy.
    const std::string alive = std::to_string(getppid());

    struct Entry {
        std::string name;
        enum { File, Link, Folder } kind;
        bool removed;
    };
    // A removable name is the file's name, a process id, eight lowercase hex digits and .tmp,
    // joined by dots. With the ended id, 0a1b2c3d fits, 0A1B2C3D has capitals and 0a1b2c has only
    // six digits. The link and the folder have fitting names but are not regular files, so they
    // stay.
    const std::vector<Entry> entries = {
        {"fileName.savefile." + gone + ".0a1b2c3d.tmp", Entry::File, true},
        {"prefs.json." + gone + ".ffffffff.tmp", Entry::File, true},
        {"fileName.savefile." + alive + ".0a1b2c3d.tmp", Entry::File, false},  // a running copy's write
        {"fileName.savefile." + gone + ".00000001.tmp", Entry::Link, false},
        {"fileName.savefile." + gone + ".00000002.tmp", Entry::Folder, false},
        {"fileName.savefile.tmp", Entry::File, false},
        {"fileName.savefile." + gone + ".0A1B2C3D.tmp", Entry::File, false},
        {"fileName.savefile." + gone + ".0a1b2c.tmp", Entry::File, false},
        {"fileName.savefile", Entry::File, false},
    };
    const fs::path data = dir_ / "Data";
    fs::create_directories(data);
    for (const Entry& e : entries) {
        // Preferences files lie in the folder itself and saves in Data, so the table covers both
        // places that the claim cleans.
        const fs::path p = (e.name.starts_with("prefs") ? dir_ : data) / e.name;
        if (e.kind == Entry::File) WriteBytes(p, "x");
        if (e.kind == Entry::Link) fs::create_symlink(victim_, p);
        if (e.kind == Entry::Folder) fs::create_directory(p);
    }
    // Taking the claim is what sets off the removal; nothing else happens between planting the
    // entries and checking them.
    ASSERT_TRUE(DataFolderLock::ClaimForGame(dir_));
    for (const Entry& e : entries) {
        const fs::path p = (e.name.starts_with("prefs") ? dir_ : data) / e.name;
        std::error_code ec;
        // symlink_status sees the planted link as an entry of its own, so the check does not
        // depend on what the link points to.
        EXPECT_EQ(!fs::exists(fs::symlink_status(p, ec)), e.removed) << e.name;
    }
    EXPECT_EQ(ReadBytes(victim_), kVictim);
}

// A child process that holds the folder's lock until it is told to let go (or is killed).
class LockHolder {
public:
    // Forks a child that takes the lock, reports y or n through the ready pipe and then blocks
    // reading the release pipe. The parent waits for that one byte, so when the constructor
    // returns the lock has been tried and Held() is settled.
    explicit LockHolder(const fs::path& dir)
    {
        int ready[2], release[2];
        EXPECT_EQ(pipe(ready), 0);
        EXPECT_EQ(pipe(release), 0);
        pid_ = fork();
        if (pid_ == 0) {
            DataFolderLock lock(dir);
            char c = lock.Held() ? 'y' : 'n';
            (void)!write(ready[1], &c, 1);
            (void)!read(release[0], &c, 1);
            // _exit skips destructors and the test framework's own shutdown, which belong to the
            // parent. The lock ends with the process.
            _exit(0);
        }
        close(ready[1]);
        close(release[0]);
        char c = 0;
        EXPECT_EQ(read(ready[0], &c, 1), 1);
        close(ready[0]);
        held_ = c == 'y';
        release_ = release[1];
    }
    ~LockHolder() { End(false); }
    bool Held() const { return held_; }
    // The parameter hides the system call of the same name, hence ::kill. waitpid returns only
    // when the child is gone, so after End(true) the lock can be checked at once. Setting pid_ to
    // -1 turns a later call, such as the destructor's, into a no-op.
    void End(bool kill)
    {
        if (pid_ <= 0) return;
        if (kill) ::kill(pid_, SIGKILL);
        close(release_);
        waitpid(pid_, nullptr, 0);
        pid_ = -1;
    }

private:
    pid_t pid_ = -1;
    int release_ = -1;
    bool held_ = false;
};

TEST_F(SaveFolderSafety, ASecondCopyOfTheGameWritesNothingIntoTheFirstOnesFolder)
{
    ASSERT_TRUE(SaveHp(1).ok());
    uv::Prefs::Shared().SetInt("Language", 1);
    ASSERT_TRUE(uv::Prefs::Shared().Save().ok);
    // Both files are read before the other process takes the lock, so any byte this copy writes
    // later shows up as a difference.
    const std::string saveBefore = ReadBytes(MainFile());
    const std::string prefsBefore = ReadBytes(dir_ / "prefs.json");
    const std::string tool = (dir_ / "Data" / "edited.savefile").string();

    LockHolder first(dir_);
    ASSERT_TRUE(first.Held());
    EXPECT_TRUE(DataFolderLock::HeldElsewhere(dir_));
    {
        uv::log::Capture log;
        EXPECT_FALSE(DataFolderLock::ClaimForGame(dir_));
        EXPECT_TRUE(log.Contains("another copy of the game is using the data folder"));
        EXPECT_TRUE(log.Contains("plays without saving"));
    }
    const Status saved = SaveHp(2);
    EXPECT_FALSE(saved.ok());
    EXPECT_NE(saved.message().find("another copy of the game"), std::string::npos) << saved.message();
    uv::Prefs::Shared().SetInt("Language", 2);
    EXPECT_FALSE(uv::Prefs::Shared().Save().ok);
    EXPECT_EQ(HpIn(MainFile()), 1);  // this copy still reads the save
    EXPECT_EQ(ReadBytes(MainFile()), saveBefore);
    EXPECT_EQ(ReadBytes(dir_ / "prefs.json"), prefsBefore);
    // The single save made before the lock left no backup, so one found here would come from the
    // refused save.
    EXPECT_FALSE(fs::exists(BackupFile()));

    // savetool refuses to write into the running game's folder (its Data/ or the folder itself)
    // unless forced.
    std::string err;
    EXPECT_EQ(RunTool({"encrypt", MainFile().string(), "-o", tool, "--key", "k"}, &err), SaveTool::kDamaged);
    EXPECT_NE(err.find("of a running game"), std::string::npos) << err;
    EXPECT_EQ(RunTool({"encrypt", MainFile().string(), "-o", (dir_ / "x.savefile").string(), "--key", "k"}, &err),
              SaveTool::kDamaged);
    EXPECT_FALSE(fs::exists(tool));
    // The same arguments as the refused call plus --force, with the lock still held by the other
    // process, so the flag alone makes the difference.
    EXPECT_EQ(RunTool({"encrypt", MainFile().string(), "-o", tool, "--key", "k", "--force"}), SaveTool::kOk);
    EXPECT_TRUE(fs::exists(tool));

    // The lock goes with its process, however it ends.
    first.End(/*kill=*/true);
    EXPECT_FALSE(DataFolderLock::HeldElsewhere(dir_));
    // A refused claim does not last for the whole run: once the holder is gone the same process
    // can claim the folder, and its saves work again.
    EXPECT_TRUE(DataFolderLock::ClaimForGame(dir_));
    EXPECT_TRUE(SaveHp(3).ok());
    EXPECT_EQ(HpIn(MainFile()), 3);
    EXPECT_FALSE(DataFolderLock::HeldElsewhere(dir_));  // this process's own claim is no other copy
}

TEST_F(SaveFolderSafety, TwoProcessesSavingIntoOneFolderNeverFailNorLeaveADamagedFile)
{
    // UV_SAVE_RACE_SAVES raises the count for a long run by hand.
    int saves = 150;
    if (const char* n = std::getenv("UV_SAVE_RACE_SAVES"); n != nullptr && std::atoi(n) > 0) saves = std::atoi(n);
    // A first save, so that a child's very first read never meets a missing file, which HpIn would
    // report as -1 and the child would count as a failure.
    ASSERT_TRUE(SaveHp(0).ok());
    std::vector<pid_t> children;
    for (int who = 1; who <= 2; ++who) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            uv::log::SetQuiet(true);
            int failed = 0;
            for (int i = 1; i <= saves; ++i) {
                // The number tells who wrote it and when: process 1 counts 1000001, 1000002 and so
                // on, process 2 starts at 2000001. The two ranges stay apart as long as saves is
                // below a million.
                if (!SaveHp(who * 1000000 + i).ok()) ++failed;
                // Whichever process wrote last, the main file is a whole save.
                if (HpIn(MainFile()) < 0) ++failed;
            }
            // An exit status keeps only eight bits, so 256 failures would read as 0. The cap at
            // 100 keeps a large count from passing as success.
            _exit(failed > 100 ? 100 : failed);
        }
        children.push_back(child);
    }
    for (pid_t child : children) {
        int status = 0;
        ASSERT_EQ(waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0) << "failed saves or damaged reads in process " << child;
    }
    const int last = HpIn(MainFile());
    // Each process ends on its save number saves, and whichever renamed last wins. With 150 saves
    // the main file holds 1000150 or 2000150, and any earlier number would mean that an older save
    // came back.
    EXPECT_TRUE(last == 1000000 + saves || last == 2000000 + saves) << last;
    // Above 0 rules out both the -1 of an unreadable backup and the 0 of the save made before the
    // fork.
    EXPECT_GT(HpIn(BackupFile()), 0);
    EXPECT_FALSE(fs::exists(SaveData::DamagedCopyPath(MainFile())));
    EXPECT_TRUE(TempFilesIn(dir_ / "Data").empty());
    EXPECT_TRUE(TempFilesIn(dir_).empty());
}

TEST_F(SaveFolderSafety, AGoodSaveIsLoadedWhateverThePreferencesSay)
{
    struct Case {
        const char* name;
        const char* prefs;  // nullptr: no prefs.json
    };
    const Case cases[] = {
        {"damaged prefs.json", "{\"IsSavedFile\": 1, \"Lang"},
        {"no prefs.json", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The save comes first and the preferences are spoiled afterwards, so a good file on disk
        // faces preferences that have no record of it.
        ASSERT_TRUE(SaveHp(42).ok());
        if (c.prefs != nullptr) {
            WriteBytes(dir_ / "prefs.json", c.prefs);
        } else {
            fs::remove(dir_ / "prefs.json");
        }
        // The game's store is opened again, as at the start of a run.
        uv::files::SetPersistentDataPath(dir_ / "elsewhere");
        (void)uv::Prefs::Shared();
        // The detour through another folder makes the shared store let go of what it had read;
        // back here it starts from prefs.json as the case left it.
        uv::files::SetPersistentDataPath(dir_);
        uv::log::Capture log;
        SaveData loaded;
        ASSERT_TRUE(loaded.LoadDataFile().ok());
        ASSERT_TRUE(loaded.SuccessLoad());
        int hp = 0;
        ASSERT_TRUE(loaded.LoadValue("Hp", hp).ok());
        EXPECT_EQ(hp, 42);
        EXPECT_TRUE(log.Contains("the preferences do not record a save")) << c.name;
        // Clears the copy that damaged preferences can leave behind. For the case without a file
        // there is nothing to remove, which fs::remove accepts.
        fs::remove(dir_ / "prefs.json.damaged");
    }
}

// The real calls, except that putting the backup in place fails once.
class BackupRenameFails : public uv::files::FileOps {
public:
    explicit BackupRenameFails(fs::path backup) : backup_(std::move(backup)) {}
    int Open(const char* path, int flags, mode_t mode) override { return real_.Open(path, flags, mode); }
    ssize_t Write(int fd, const void* data, std::size_t size) override { return real_.Write(fd, data, size); }
    int Fsync(int fd) override { return real_.Fsync(fd); }
    int Close(int fd) override { return real_.Close(fd); }
    int Rename(const char* from, const char* to) override
    {
        // Only a rename whose destination is exactly the backup path fails, and only the first
        // one, so the main file's rename goes through untouched. errno is set because callers of a
        // system call read the cause from there.
        if (!failed_ && fs::path(to) == backup_) {
            failed_ = true;
            errno = EIO;
            return -1;
        }
        return real_.Rename(from, to);
    }
    int Unlink(const char* path) override { return real_.Unlink(path); }

private:
    uv::files::FileOps& real_ = uv::files::PosixFileOps();
    fs::path backup_;
    bool failed_ = false;
};

TEST_F(SaveFolderSafety, TheBackupHoldsTheGameThisRunDidNotContinue)
{
    struct Case {
        const char* name;
        bool load;             // the run loads the save it finds
        bool newGame;          // and then starts a new game
        bool firstSaveFails;   // the run's first save fails before its backup is in place
        int backup;            // what the backup holds after the run's saves 11, 12, 13
    };
    // Hp on disk starts at 2. Without a load, save 11 moves 2 into the backup, and 12 and 13 leave
    // it there. With a load, 11 backs up 2, 12 backs up 11 and 13 backs up 12. A new game after 11
    // makes 12 back up 11, and 13 then leaves that alone. When save 11 fails, the main file is
    // still 2, so 12 is the save that backs it up.
    const Case cases[] = {
        {"a run that never loaded keeps the save it found", false, false, false, 2},
        {"a new game over a loaded save keeps the loaded game's last save", true, true, false, 11},
        {"a loaded game moves the backup on with each save", true, false, false, 12},
        {"a run whose first save failed still keeps the save it found", false, false, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir_ / "Data");
        // The previous run, a process of its own: its game is 2, its backup 1.
        const pid_t previous = fork();
        ASSERT_GE(previous, 0);
        // Made here, saves 1 and 2 would count as this process's own and not as a game it found.
        // The exit status is 0 only if both worked.
        if (previous == 0) _exit(SaveHp(1).ok() && SaveHp(2).ok() ? 0 : 1);
        int status = 0;
        ASSERT_EQ(waitpid(previous, &status, 0), previous);
        ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);

        SaveData run;
        if (c.load) {
            ASSERT_TRUE(run.LoadDataFile().ok());
            ASSERT_TRUE(run.SuccessLoad());
        }
        run.SaveValue("Hp", 11);
        if (c.firstSaveFails) {
            BackupRenameFails ops(BackupFile());
            // The fault is lifted at the end of this block, so saves 12 and 13 run on the real
            // calls.
            uv::files::ScopedFileOps scoped(ops);
            ASSERT_FALSE(run.SaveDataFile().ok());
            ASSERT_EQ(HpIn(MainFile()), 2);
        } else {
            ASSERT_TRUE(run.SaveDataFile().ok());
        }
        // Comes after save 11, which makes 11 the last save of the game being left, the one the
        // backup has to keep.
        if (c.newGame) run.StartNewGame();
        for (int hp : {12, 13}) {
            run.SaveValue("Hp", hp);
            ASSERT_TRUE(run.SaveDataFile().ok());
        }
        EXPECT_EQ(HpIn(MainFile()), 13);
        EXPECT_EQ(HpIn(BackupFile()), c.backup);
    }
}

}  // namespace
}  // namespace Corvanel::Save
