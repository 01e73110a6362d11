// The recording file: what a recorder writes reads back entry for entry, a damaged file is refused
// naming its line, the content hash follows every content edit, and only the newest recordings stay.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "replay/ContentHash.h"
#include "replay/ReplayFile.h"
#include "replay/RunRecorder.h"
#include "support/test_folder.h"

namespace {

// Takes recordings through a round trip, a table of damaged texts, and checks of the content hash
// and of the removal of old files. RunRecorder writes a file from a ReplayHeader and calls made
// per frame, Read takes it in as raw bytes, and replayfile::Parse turns it into a Replay or gives
// an error text. HeaderText and EntryLine build the same text form in memory, so device and
// pointer entries are checked without a recorder. Binary mode in Read keeps line ends and zero
// bytes as they were written.
std::string Read(const std::filesystem::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TEST(ReplayFile, WhatTheRecorderWritesReadsBack)
{
    const auto dir = FreshTestFolder("replay");
    ReplayHeader header;
    header.version = "0.1.0-test";
    header.contentHash = 0x0123456789abcdefull;
    // The largest 64-bit value, 2^64 - 1: a seed read through a signed integer or a double would
    // not come back the same.
    header.seed = 18446744073709551615ull;
    header.scene = "Biome_1";
    // The length 12 is given because a plain literal would end at the inner zero byte. It counts 8
    // characters of JSON, the line feed, the zero, 0xff and the literal's own closing zero, so
    // file contents must survive even when they are not text.
    header.files = {{"prefs.json", std::string("{\"a\": 1}\n\0\xff", 12)}, {"Data/Undervein.savefile", "x"}};
    uv::input::RecordedEvent plug;
    plug.op = 5;
    plug.layout = 2;
    plug.source = 1;
    plug.id = 7;
    plug.name = "Gamepad 7";
    uv::input::RecordedEvent stick;
    stick.op = 1;
    stick.layout = 2;
    stick.source = 1;
    stick.count = 2;
    stick.id = 7;
    stick.v[0] = -0.8908f;
    stick.v[1] = 1e-30f;  // tiny values keep every bit
    {
        // The recorder has its own scope so that it is destroyed before the file is read back.
        RunRecorder rec;
        std::string error;
        ASSERT_TRUE(rec.Open(dir / "run.uvreplay", header, error)) << error;
        // A step length makes an entry when it differs from the one before: frame 1 gives one,
        // frame 2 none, frame 3 another. With the lost focus at frame 4 that makes the three
        // entries expected below.
        rec.BeforeStep(1, 1.0f / 60.0f);
        rec.BeforeStep(2, 1.0f / 60.0f);  // unchanged: no entry
        rec.BeforeStep(3, 0.0213f);
        rec.FocusLost(4);
        rec.Finish(9);
    }
    Replay r;
    std::string error;
    ASSERT_TRUE(replayfile::Parse(Read(dir / "run.uvreplay"), r, error)) << error;
    EXPECT_EQ(r.header.version, header.version);
    EXPECT_EQ(r.header.contentHash, header.contentHash);
    EXPECT_EQ(r.header.seed, header.seed);
    EXPECT_EQ(r.header.scene, "Biome_1");
    ASSERT_EQ(r.header.files.size(), 2u);
    EXPECT_EQ(r.header.files[0].bytes, header.files[0].bytes);
    EXPECT_EQ(r.frames, 9);
    ASSERT_EQ(r.entries.size(), 3u);
    // Compared exactly, as the step length must come back bit for bit; std::get throws if the
    // entry holds another kind.
    EXPECT_EQ(std::get<ReplayFrameDelta>(r.entries[1].what).seconds, 0.0213f);
    EXPECT_TRUE(std::holds_alternative<ReplayFocusLost>(r.entries[2].what));

    // Device and pointer entries through their lines.
    uv::ui::RecordedPointer tap{2, 1, {123.25f, 7.5f}, 0};
    // The entry lines follow the header text directly, so HeaderText has to end with its run line.
    // Both device events carry frame 5: equal frames are accepted and keep their order in the
    // file.
    const std::string text = replayfile::HeaderText(header) + replayfile::EntryLine({5, plug}) +
                             replayfile::EntryLine({5, stick}) + replayfile::EntryLine({6, tap});
    // r still holds the first recording with its 9 frames, so the -1 and the count of 3 also show
    // that Parse does not add to an earlier result.
    ASSERT_TRUE(replayfile::Parse(text, r, error)) << error;
    EXPECT_EQ(r.frames, -1) << "no end line: a run that was killed";
    ASSERT_EQ(r.entries.size(), 3u);
    const auto& p = std::get<uv::input::RecordedEvent>(r.entries[0].what);
    EXPECT_EQ(p.name, "Gamepad 7");
    const auto& s = std::get<uv::input::RecordedEvent>(r.entries[1].what);
    EXPECT_EQ(s.count, 2);
    EXPECT_EQ(s.v[0], stick.v[0]);
    EXPECT_EQ(s.v[1], stick.v[1]);
    const auto& t = std::get<uv::ui::RecordedPointer>(r.entries[2].what);
    EXPECT_EQ(t.kind, 2);
    EXPECT_EQ(t.position.x, 123.25f);
}

TEST(ReplayFile, DamagedFilesAreRefusedNamingTheLine)
{
    const std::string head = "undervein-replay 1\nversion v\ncontent 0000000000000001\nseed 1\nscene -\nrun\n";
    struct Case {
        std::string text;
        std::string says;
    };
    // The cases go from the first line down to the end line. Among the device events, the first
    // announces 1 value and stops before it; the second has the value, but 7fc00000 is the bit
    // pattern of a NaN.
    for (const Case& c : {Case{"", "empty"}, Case{"PK\x03\x04 zip\n", "line 1: not a recording"},
                          Case{"undervein-replay 2\n", "format 2"},
                          Case{"undervein-replay 1\nversion v\ncontent 1\n", "line 3"},
                          Case{"undervein-replay 1\nseed 1\n", "cut short"},
                          Case{"undervein-replay 1\nfile ../../etc/passwd 00\nrun\n", "inside the data folder"},
                          Case{head + "3 i 0 2 1 1 0 7\n", "line 7: a device event with 1 values"},
                          Case{head + "3 i 0 2 1 1 0 7 7fc00000\n", "not the bits of a finite float"},
                          Case{head + "3 p 9 0 00000000 00000000 0\n", "pointer input"},
                          Case{head + "5 f\n3 f\n", "line 8: frame 3 comes after frame 5"},
                          Case{head + "3 z\n", "unknown entry 'z'"},
                          Case{head + "end 4\n5 f\n", "nothing may follow"},
                          // -1 is how a recording without an end is held: no file may say it.
                          Case{head + "crash -1\n", "needs a number of frames"},
                          Case{head + "end -1\n5 f\n", "needs a number of frames"}}) {
        Replay r;
        std::string error;
        EXPECT_FALSE(replayfile::Parse(c.text, r, error)) << c.says;
        // The reason is checked as well, because a text refused for something else would pass the
        // check above.
        EXPECT_NE(error.find(c.says), std::string::npos) << "'" << error << "' should say '" << c.says << "'";
    }
}

TEST(ReplayFile, StrayCarriageReturnsPartWordsSoTheHeaderReadsTheSameWrittenBack)
{
    Replay r;
    std::string error;
    // The version line ends in two carriage returns: dropping just one would leave "v1\r" in the
    // header, which would read differently once written back. The tab shows that a space is not
    // the only separator.
    ASSERT_TRUE(replayfile::Parse("undervein-replay 1\r\nversion v1\r\r\nscene\tBiome_1\r\nrun\r\n", r, error)) << error;
    EXPECT_EQ(r.header.version, "v1");
    EXPECT_EQ(r.header.scene, "Biome_1");
    Replay again;
    ASSERT_TRUE(replayfile::Parse(replayfile::HeaderText(r.header), again, error)) << error;
    EXPECT_EQ(again.header.version, "v1");
}

TEST(ReplayFile, ContentHashFollowsEveryEdit)
{
    const auto dir = FreshTestFolder("replay");
    std::filesystem::create_directories(dir / "data");
    std::ofstream(dir / "data" / "a.json") << "{\"hp\": 6}";
    std::ofstream(dir / "b.txt") << "b";
    const uint64_t first = contenthash::OfFolder(dir);
    EXPECT_EQ(contenthash::OfFolder(dir), first);
    // The edit keeps the file's length, so a hash of names and sizes alone would miss it. The
    // temporary stream closes at the end of the statement, before the folder is hashed.
    std::ofstream(dir / "data" / "a.json") << "{\"hp\": 7}";
    const uint64_t edited = contenthash::OfFolder(dir);
    EXPECT_NE(edited, first);
    std::filesystem::rename(dir / "b.txt", dir / "c.txt");  // same bytes, another name
    // Compared with the hash taken after the edit, so that the rename is the sole difference.
    EXPECT_NE(contenthash::OfFolder(dir), edited);
}

TEST(ReplayFile, OnlyTheNewestRecordingsStay)
{
    const auto dir = FreshTestFolder("replay");
    for (const char* name : {"run-20250101-000001-1.uvreplay", "run-20250101-000002-1.uvreplay",
                             "run-20250101-000003-1.uvreplay", "run-20250101-000004-1.uvreplay",
                             "run-20250101-000005-1.uvreplay", "run-20250101-000006-1.uvreplay", "notes.txt"})
        std::ofstream(dir / name) << "x";
    // Asking for the path also removes old recordings but does not create the new file. Of the
    // six, 000003 to 000006 stay, which is kKept - 1 = 4.
    const auto next = RunRecorder::NextDefaultPath(dir);
    EXPECT_EQ(next.parent_path(), dir);
    EXPECT_EQ(next.extension(), ".uvreplay");
    int kept = 0;
    for (const auto& e : std::filesystem::directory_iterator(dir)) kept += e.path().extension() == ".uvreplay";
    EXPECT_EQ(kept, RunRecorder::kKept - 1) << "room for the new one";
    EXPECT_FALSE(std::filesystem::exists(dir / "run-20250101-000002-1.uvreplay"));
    EXPECT_TRUE(std::filesystem::exists(dir / "run-20250101-000003-1.uvreplay"));
    EXPECT_TRUE(std::filesystem::exists(dir / "notes.txt")) << "other files are left alone";
}

}  // namespace
