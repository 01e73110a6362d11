// Audio without a device: the exposed mixer levels, their mapping to SDL_mixer volumes, the record
// of clips played, the AudioSource component from content, and broken sound content.
#include "platform/audio/audio.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/content/packaged.h"
#include "platform/content/resources.h"
#include "platform/core/log.h"
#include "support/world_fixture.h"

namespace {

// Gives each test the mixer of its own world. The WorldTest base is built before the initialiser
// runs, so world can already be used to bind the reference.
class AudioTest : public WorldTest {
protected:
    AudioTest() : mixer(uv::AudioMixer::Of(*world)) {}

    /// Spawns a template made here, so each case can put its own fields on an AudioSource.
    uv::Object* SpawnSpeaker(const std::string& fields)
    {
        uv::ObjectTemplate t;
        // Content errors quote this path with ".json" added, and the broken content test matches
        // on that text.
        t.path = "templates/test/Speaker";
        // The fields text is pasted in as it stands, so it must be a complete JSON value, braces
        // included.
        t.root = uv::Json::parse(R"({"name": "Speaker", "components": [{"type": "AudioSource", "fields": )" +
                                 fields + "}]}");
        return uv::Spawn(t);
    }

    uv::AudioMixer& mixer;
};

TEST_F(AudioTest, ExposedLevelsSetGetClampAndRefuse)
{
    struct Case {
        const char* name;
        float set;
        bool accepted;
        float read;
    };
    // The rows share one mixer, so each starts from the levels left by those before it. Accepted
    // values are held within -80 to 20. The NAN row is refused, so its read column is unused: the
    // level must stay at 20, where the row with 35 left it.
    const Case cases[] = {
        {"MusicVolume", -80, true, -80},     {"SfxVolume", 0, true, 0},
        {"SfxVolume", -12.5f, true, -12.5f}, {"SfxVolume", 35, true, 20},
        {"MusicVolume", -200, true, -80},    {"SfxVolume", NAN, false, -80},
    };
    uv::log::Capture quiet;
    for (const Case& c : cases) {
        float before = 0;
        ASSERT_TRUE(mixer.GetFloat(c.name, before));
        EXPECT_EQ(mixer.SetFloat(c.name, c.set), c.accepted) << c.name << " " << c.set;
        // Lies outside the range of levels, so a GetFloat that returned true without writing would
        // be noticed.
        float now = 12345;
        ASSERT_TRUE(mixer.GetFloat(c.name, now));
        EXPECT_FLOAT_EQ(now, c.accepted ? c.read : before) << c.name << " " << c.set;
    }
    uv::log::Capture capture;
    EXPECT_FALSE(mixer.SetFloat("MasterVolume", 0));
    EXPECT_TRUE(capture.Contains("MasterVolume"));
    // An unknown name must leave the output alone as well as return false.
    float untouched = 7;
    EXPECT_FALSE(mixer.GetFloat("MasterVolume", untouched));
    EXPECT_EQ(untouched, 7);
    // The two levels are separate groups.
    mixer.SetFloat("MusicVolume", -6);
    mixer.SetFloat("SfxVolume", -30);
    // The level read by group is the same value that was set through the exposed name.
    EXPECT_FLOAT_EQ(mixer.Level(uv::AudioGroup::Music), -6);
    EXPECT_FLOAT_EQ(mixer.Level(uv::AudioGroup::Sfx), -30);
}

TEST_F(AudioTest, DecibelsMapToMixerVolumes)
{
    struct Case {
        float decibels, volume;
        int mix;
    };
    // The result is 128 × volume × 10^(dB/20), rounded and held within 0 to 128. For example -20
    // dB gives 12.8, so 13, and -6.0206 dB halves the gain to 64. A gain of +20 dB or a volume of
    // 2 stops at 128, while a negative volume or NAN gives silence.
    const Case cases[] = {
        {0, 1, 128},  {-80, 1, 0},   {-100, 1, 0}, {-6.0206f, 1, 64}, {-20, 1, 13},
        {20, 1, 128}, {0, 0.5f, 64}, {0, 2, 128},  {0, -1, 0},        {NAN, 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(uv::audio::MixVolume(c.decibels, c.volume), c.mix) << c.decibels << " dB × " << c.volume;
}

TEST_F(AudioTest, HeadlessRecordsWhatWasPlayedAtItsLevel)
{
    mixer.SetFloat("SfxVolume", -6.0206f);
    // Moves the frame count off zero, so the frame stored with each record can be told from a
    // default.
    Frames(2);
    mixer.PlaySound("audio/hit.wav");
    mixer.PlayMusic("audio/music_loop.wav");
    // Played in the Music group, which is still at 0 dB, so the 64 expected below comes from the
    // volume of 0.5 alone. With the Sfx level applied as well it would be 32.
    mixer.PlaySound("audio/click.wav", 0.5f, uv::AudioGroup::Music);
    {
        // Both calls log the missing file and carry on without throwing, and neither adds a
        // record, so the list below still has three entries.
        uv::log::Capture capture;
        mixer.PlaySound("audio/nothing.wav");
        mixer.PlayMusic("audio/nothing.wav");
        EXPECT_EQ(capture.Count("audio: audio/nothing.wav: /: missing (no such sound file)"), 2);
    }
    const auto& played = mixer.Played();
    ASSERT_EQ(played.size(), 3u);
    EXPECT_EQ(played[0].clip, "audio/hit.wav");
    EXPECT_EQ(played[0].group, uv::AudioGroup::Sfx);
    EXPECT_EQ(played[0].mixVolume, 64);
    EXPECT_FALSE(played[0].music);
    EXPECT_EQ(played[0].frame, 2);
    EXPECT_EQ(played[1].clip, "audio/music_loop.wav");
    EXPECT_TRUE(played[1].music);
    EXPECT_TRUE(played[1].loop);
    EXPECT_EQ(played[1].mixVolume, 128);
    EXPECT_EQ(played[2].group, uv::AudioGroup::Music);
    EXPECT_EQ(played[2].mixVolume, 64);
    EXPECT_EQ(mixer.Music(), "audio/music_loop.wav") << "a missing clip leaves the music playing";
    // Longer than the 4 second clip, so the music must have started over to be still current.
    Seconds(10);
    EXPECT_EQ(mixer.Music(), "audio/music_loop.wav") << "looped music goes on";
    mixer.StopMusic();
    EXPECT_EQ(mixer.Music(), "");
}

TEST_F(AudioTest, SourcePlaysOnEnableStopsOnDisableAndEndsWithItsClip)
{
    uv::Object* once = SpawnSpeaker(R"({"clip": "audio/hit.wav", "volume": 0.5})");
    auto* source = once->GetComponent<uv::AudioSource>();
    ASSERT_NE(source, nullptr);
    // Spawning alone starts the clip, since playOnAwake is on unless the fields say otherwise.
    ASSERT_EQ(mixer.Played().size(), 1u);
    EXPECT_EQ(mixer.Played()[0].mixVolume, 64);
    EXPECT_TRUE(source->IsPlaying());
    // Two steps straddle the end of the clip: at 0.1 s it is still playing, at 0.2 s it is over.
    Seconds(0.1f);
    EXPECT_TRUE(source->IsPlaying());
    Seconds(0.1f);  // the clip lasts 0.16 s
    EXPECT_FALSE(source->IsPlaying());

    uv::Object* looped = SpawnSpeaker(R"({"clip": "audio/click.wav", "loop": true, "group": "Music"})");
    auto* loop = looped->GetComponent<uv::AudioSource>();
    // The click lasts about 0.03 s, so only looping can keep it playing this long.
    Seconds(5);
    EXPECT_TRUE(loop->IsPlaying());
    looped->SetActive(false);
    EXPECT_FALSE(loop->IsPlaying());
    looped->SetActive(true);
    EXPECT_TRUE(loop->IsPlaying());
    // Enabling again starts a new play and does not resume the old one, so the looped source
    // accounts for two of the three records.
    EXPECT_EQ(mixer.Played().size(), 3u);
    EXPECT_EQ(mixer.Played().back().group, uv::AudioGroup::Music);

    uv::Object* quiet = SpawnSpeaker(R"({"clip": "audio/click.wav", "playOnAwake": false})");
    EXPECT_FALSE(quiet->GetComponent<uv::AudioSource>()->IsPlaying());
    EXPECT_EQ(mixer.Played().size(), 3u);
}

TEST_F(AudioTest, BrokenSoundContentNamesTheFileAndField)
{
    struct Case {
        const char* fields;
        std::string error;
    };
    // In the first case the loader's own error is nested in parentheses after the path of the
    // field, so the message names both the template and the sound file.
    const Case cases[] = {
        {R"({"clip": "audio/none.wav"})",
         "templates/test/Speaker.json: /components/0/fields/clip: expected a playable sound (audio/none.wav: "
         "/: missing"},
        {R"({"clip": 5})", "/components/0/fields/clip: expected a sound path"},
        {R"({"clip": "../secret.wav"})", "leaves the content folder"},
        {R"({"clip": "audio/hit.wav", "group": "Voice"})",
         "/components/0/fields/group: expected a mixer group, \"Music\" or \"Sfx\""},
    };
    for (const Case& c : cases) {
        try {
            SpawnSpeaker(c.fields);
            ADD_FAILURE() << "no error for " << c.fields;
        } catch (const uv::ContentError& e) {
            // Matches a part of the message, so the cases need to spell out only the text that
            // matters to them.
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << e.what();
        }
    }
    // A spawn that fails on its content must not have started a sound on the way.
    EXPECT_TRUE(mixer.Played().empty());
}

/// A valid 16-bit mono WAV of `frames` samples, to break in one place per case.
std::string Wav(uint32_t frames)
{
    // WAV numbers are little-endian, so the lowest byte is written first whatever the byte order
    // of the host.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // In order: format 1 (integer PCM), one channel, 22050 samples per second, 44100 bytes per
    // second, 2 bytes per frame, 16 bits per sample. The rates and sizes must agree, as 22050 × 2
    // = 44100.
    std::string fmt = u16(1) + u16(1) + u32(22050) + u32(44100) + u16(2) + u16(16);
    std::string data(frames * 2, '\0');
    // The RIFF size written below counts what follows it: 4 bytes of "WAVE", 24 of format chunk, 8
    // of data header and the samples. For 100 frames that is 236, and the samples start at offset
    // 44.
    std::string body = "WAVE" + std::string("fmt ") + u32(16) + fmt + "data" + u32(frames * 2) + data;
    return "RIFF" + u32(static_cast<uint32_t>(body.size())) + body;
}

TEST_F(AudioTest, WavHeadersAreCheckedBeforeUse)
{
    // 2205 frames at 22050 per second last 0.1 s.
    uv::WavInfo ok = uv::audio::ReadWav(Wav(2205), "a.wav");
    EXPECT_EQ(ok.channels, 1);
    EXPECT_EQ(ok.frequency, 22050);
    EXPECT_EQ(ok.frames, 2205u);
    EXPECT_FLOAT_EQ(ok.length, 0.1f);

    // Offsets into Wav(): 20 format, 22 channels, 24 rate, 32 block size, 34 bits, 36 "data", 40 its size.
    struct Case {
        const char* what;
        std::function<void(std::string&)> breakIt;
        std::string error;
    };
    // Most cases change a single header field. Setting byte 43, the top byte of the data size,
    // claims about two billion bytes, and a size of 3 cannot hold whole 2-byte frames. Cutting at
    // 39 leaves 3 bytes of the 8-byte chunk header, while cutting at 36 leaves no trace of the
    // chunk. Renaming "fmt " to "junk" makes the reader meet the samples with no format known.
    const Case cases[] = {
        {"cut header", [](std::string& w) { w.resize(10); }, "/RIFF: expected a WAV file"},
        {"not RIFF", [](std::string& w) { w[0] = 'X'; }, "/RIFF"},
        {"ADPCM", [](std::string& w) { w[20] = 2; },
         "/fmt: expected integer PCM or float samples, found format 2"},
        {"no channels", [](std::string& w) { w[22] = 0; }, "expected 1 to 8 channels"},
        {"rate zero", [](std::string& w) { w[24] = w[25] = w[26] = w[27] = 0; }, "samples per second"},
        {"12 bits", [](std::string& w) { w[34] = 12; }, "unsupported sample size of 12 bits"},
        {"block size", [](std::string& w) { w[32] = 3; }, "block size"},
        {"data past end", [](std::string& w) { w[43] = 0x7f; }, "/data: the chunk runs past the end"},
        {"half frame", [](std::string& w) { w[40] = 3; }, "middle of a frame"},
        {"no samples",
         [](std::string& w) {
             // The size of 200 fits in the lowest byte, so zeroing these bytes makes it 0. The
             // resize then drops the sample bytes that would trail after the empty chunk.
             w[40] = w[41] = 0;
             w.resize(44);
         },
         "no samples"},
        {"cut chunk header", [](std::string& w) { w.resize(39); }, "chunk header is cut off"},
        {"no data chunk", [](std::string& w) { w.resize(36); }, "/data: no samples"},
        {"data first", [](std::string& w) { w.replace(12, 4, "junk"); },
         "/data: the samples come before the format"},
    };
    for (const Case& c : cases) {
        // A fresh file for each case, so one breakage does not carry over into the next.
        std::string w = Wav(100);
        c.breakIt(w);
        try {
            uv::audio::ReadWav(w, "broken.wav");
            ADD_FAILURE() << c.what << ": no error";
        } catch (const uv::ContentError& e) {
            EXPECT_EQ(e.File(), "broken.wav");
            EXPECT_NE(std::string(e.what()).find(c.error), std::string::npos) << c.what << ": " << e.what();
        }
    }
}

TEST_F(AudioTest, ShippedSoundsLoadWithTheirLengths)
{
    struct Case {
        const char* path;
        float seconds;
    };
    for (const Case& c :
         {Case{"audio/click.wav", 0.03f}, Case{"audio/hit.wav", 0.16f}, Case{"audio/music_loop.wav", 4.0f}}) {
        auto clip = uv::audio::LoadClip(c.path);
        EXPECT_NEAR(clip->Length(), c.seconds, 0.005f) << c.path;
        // Compares the handles, not the contents: the second load must return the clip still held
        // by the first.
        EXPECT_EQ(uv::audio::LoadClip(c.path), clip) << "clips are shared";
    }
}

/// The path through SDL_mixer, on SDL's silent "dummy" driver: channels take the group levels,
/// stopping halts them, music follows its level, and closing the device falls back to the record.
TEST_F(AudioTest, DeviceVoicesFollowTheLevels)
{
    const char* chosen = std::getenv("SDL_AUDIODRIVER");
    // Copied before the variable is changed, because setenv may invalidate the pointer that getenv
    // returned.
    std::string previous = chosen != nullptr ? chosen : "";
    // The driver is forced only while the device opens. The environment is put back before the
    // skip below, so that path restores it too.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    bool open = uv::audio::OpenDevice();
    if (chosen != nullptr)
        setenv("SDL_AUDIODRIVER", previous.c_str(), 1);
    else
        unsetenv("SDL_AUDIODRIVER");
    if (!open) GTEST_SKIP() << "SDL has no dummy audio driver here";
    // Closes the device even when an ASSERT leaves the test early. On a full run it comes after
    // the explicit CloseDevice near the end, so closing twice has to be harmless.
    struct CloseAtEnd {
        ~CloseAtEnd() { uv::audio::CloseDevice(); }
    } closeAtEnd;
    auto playingChannels = [] {
        std::vector<int> out;
        // Passing -1 asks SDL_mixer for the number of channels without changing it.
        for (int c = 0; c < Mix_AllocateChannels(-1); ++c) {
            if (Mix_Playing(c) != 0) out.push_back(c);
        }
        return out;
    };

    mixer.SetFloat("SfxVolume", -6.0206f);
    // Looped, because the click is so short that it could end on its own before the checks are
    // done.
    uv::Voice voice = mixer.Start(uv::audio::LoadClip("audio/click.wav"), uv::AudioGroup::Sfx, 1, true);
    ASSERT_TRUE(voice);
    EXPECT_TRUE(mixer.IsPlaying(voice));
    EXPECT_TRUE(mixer.Played().empty()) << "with a device nothing is recorded";
    auto channels = playingChannels();
    ASSERT_EQ(channels.size(), 1u);
    // A volume of -1 reads the channel's current setting and leaves it as it is.
    EXPECT_EQ(Mix_Volume(channels[0], -1), 64);
    mixer.SetFloat("SfxVolume", -80);
    EXPECT_EQ(Mix_Volume(channels[0], -1), 0) << "a level change reaches the channel playing";
    // Set while the group is silent, so it shows only once the level returns to 0 dB: 128 × 0.5 =
    // 64. The voice keeps its own volume apart from the group level.
    mixer.SetVolume(voice, 0.5f);
    mixer.SetFloat("SfxVolume", 0);
    EXPECT_EQ(Mix_Volume(channels[0], -1), 64);
    mixer.Stop(voice);
    EXPECT_FALSE(mixer.IsPlaying(voice));
    EXPECT_TRUE(playingChannels().empty());

    mixer.PlayMusic("audio/music_loop.wav");
    // SDL_mixer plays music on a stream separate from the numbered channels, so it has its own
    // state and volume calls.
    EXPECT_EQ(Mix_PlayingMusic(), 1);
    EXPECT_EQ(mixer.Music(), "audio/music_loop.wav");
    mixer.SetFloat("MusicVolume", -6.0206f);
    EXPECT_EQ(Mix_VolumeMusic(-1), 64);
    mixer.StopMusic();
    EXPECT_EQ(Mix_PlayingMusic(), 0);

    uv::audio::CloseDevice();
    EXPECT_FALSE(uv::audio::DeviceOpen());
    mixer.PlaySound("audio/hit.wav");
    // The count is 1 because the sounds played while the device was open left no record.
    EXPECT_EQ(mixer.Played().size(), 1u) << "without the device the record starts again";
}

}  // namespace
