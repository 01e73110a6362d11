#pragma once
// Sound on SDL_mixer: clips from content (content/audio/*.wav, read once and shared), a mixer with
// two groups, "Music" and "Sfx", whose levels are exposed by name ("MusicVolume", "SfxVolume") in
// decibels like a studio mixer (-80 silent .. 0 unity .. +20), music on its own stream, sound
// effects on mixing channels, and the AudioSource component.
//
// Only the windowed game opens the sound device (audio::OpenDevice). Without it (headless runs and
// every test) nothing is heard: the mixer records each clip it starts (Played()) with the volume it
// would have had, and clip lengths still pass in unscaled time, so IsPlaying reads as with sound.
//
//   auto& mixer = uv::AudioMixer::Current();
//   mixer.SetFloat("SfxVolume", -80);         // the pause menu's effects toggle, off
//   mixer.PlaySound("audio/hit.wav");
#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/content/fields.h"
#include "platform/content/registry.h"
#include "platform/core/component.h"

struct Mix_Chunk;
struct _Mix_Music;

namespace uv {

class World;

/// The mixer groups every sound plays through.
enum class AudioGroup { Music = 0, Sfx = 1 };
/// "Music" or "Sfx".
const char* AudioGroupName(AudioGroup group);

/// What a WAV file's header says.
struct WavInfo {
    int format = 0;         ///< 1 integer PCM, 3 floating point
    int channels = 0;       ///< 1 to 8
    int frequency = 0;      ///< samples per second and channel
    int bitsPerSample = 0;  ///< 8, 16, 24 or 32
    size_t frames = 0;      ///< samples per channel
    float length = 0;       ///< seconds
};

/// A sound read from content and shared by everything that plays it.
class AudioClip {
public:
    AudioClip() = default;
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    /// Content path, e.g. "audio/hit.wav".
    std::string path;
    /// The file's header.
    WavInfo info;
    /// Seconds.
    float Length() const { return info.length; }

private:
    friend class AudioMixer;
    friend void ReleaseDeviceData(AudioClip& clip);
    Mix_Chunk* chunk_ = nullptr;  // made on first play while the device is open
    _Mix_Music* music_ = nullptr;
};

namespace audio {

/// Reads a WAV file's header from its bytes. Throws ContentError naming `file` and the chunk when
/// it is not a RIFF WAVE of 8/16/24/32-bit integer or 32-bit float samples, or its chunks run past
/// the end of the bytes.
WavInfo ReadWav(std::string_view bytes, const std::string& file);
/// The clip at a content path ("audio/hit.wav"), read on first use and shared afterwards. Throws
/// ContentError naming the file when it is missing or broken.
std::shared_ptr<AudioClip> LoadClip(const std::string& path);
/// Forgets the clips that nothing but the cache holds; returns how many. Run by the full
/// collection of the application.
size_t ReleaseUnusedClips();
/// Number of clips in the cache.
size_t CachedClipCount();

/// The SDL_mixer volume (0..128) of `volume` (0..1) through a level of `decibels`. -80 dB and less
/// is silent; levels above 0 dB play at full volume, as SDL_mixer cannot amplify.
int MixVolume(float decibels, float volume);

/// Opens the sound device (44.1 kHz stereo, 32 channels). Call once after SDL_Init in the windowed
/// game. False, with a log line, when there is no device: the game then plays silently.
bool OpenDevice();
/// Stops every sound and closes the device; the game goes on silently. Call before SDL_Quit.
void CloseDevice();
/// True while the device is open.
bool DeviceOpen();

}  // namespace audio

/// A clip in content: its content path, or null for none.
struct AudioClipRef {
    std::shared_ptr<AudioClip> clip;
    explicit operator bool() const { return static_cast<bool>(clip); }
    AudioClip* get() const { return clip.get(); }
    AudioClip* operator->() const { return clip.get(); }
};

template <>
struct FieldTraits<AudioClipRef> {
    static void Read(const Json& j, AudioClipRef& out, FieldReader& r);
    static OrderedJson Write(const AudioClipRef& v)
    {
        return v.clip ? OrderedJson(v.clip->path) : OrderedJson();
    }
};

/// In content, the group's name: "Music" or "Sfx".
template <>
struct FieldTraits<AudioGroup> {
    static void Read(const Json& j, AudioGroup& out, FieldReader& r);
    static OrderedJson Write(AudioGroup v) { return AudioGroupName(v); }
};

/// One clip started, as the mixer records it while no device is open.
struct PlayedSound {
    std::string clip;  ///< content path
    AudioGroup group = AudioGroup::Sfx;
    float volume = 1;   ///< the caller's volume, 0..1
    int mixVolume = 0;  ///< what it played at: MixVolume(group level, volume)
    bool loop = false;
    bool music = false;  ///< on the music stream
    long frame = 0;      ///< frame count of the world when it started
};

/// A sound started on a channel; reads as none when nothing could be played.
struct Voice {
    uint64_t id = 0;
    explicit operator bool() const { return id != 0; }
};

/// The mixer of one world (a world service): group levels, music and sound effects.
class AudioMixer {
public:
    /// Levels are kept in -80..20 dB.
    static constexpr float kMinDecibels = -80;
    static constexpr float kMaxDecibels = 20;
    /// Entries kept in the record of played clips; older ones are dropped.
    static constexpr size_t kPlayedLimit = 4096;

    AudioMixer();
    ~AudioMixer();
    AudioMixer(const AudioMixer&) = delete;
    AudioMixer& operator=(const AudioMixer&) = delete;

    static AudioMixer& Of(World& world);
    /// The mixer of the current world.
    static AudioMixer& Current();

    /// Sets an exposed level, "MusicVolume" or "SfxVolume", in decibels (clamped to -80..20). False,
    /// with a log line, for another name or a value that is not a number. Applies to sounds playing.
    bool SetFloat(const std::string& name, float decibels);
    /// Reads an exposed level into `decibels`. False, leaving `decibels` as it was, for another name.
    bool GetFloat(const std::string& name, float& decibels) const;
    /// Level of a group in decibels.
    float Level(AudioGroup group) const { return levels_[static_cast<size_t>(group)]; }
    void SetLevel(AudioGroup group, float decibels);

    /// Plays a clip on the music stream (group "Music"), replacing the music playing. A missing or
    /// broken clip is logged and nothing changes.
    void PlayMusic(const std::string& clipPath, bool loop = true, float volume = 1);
    void PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop = true, float volume = 1);
    void StopMusic();
    /// Content path of the music playing, "" when none.
    std::string Music() const;

    /// Plays a clip once on a free channel. A missing or broken clip is logged and not played.
    void PlaySound(const std::string& clipPath, float volume = 1, AudioGroup group = AudioGroup::Sfx);
    void PlaySound(const std::shared_ptr<AudioClip>& clip, float volume = 1,
                   AudioGroup group = AudioGroup::Sfx);

    /// Starts a clip on a channel of `group`; none when no channel is free or the clip is none.
    Voice Start(const std::shared_ptr<AudioClip>& clip, AudioGroup group, float volume, bool loop);
    /// Stops a voice; one that already ended is ignored.
    void Stop(Voice voice);
    bool IsPlaying(Voice voice) const;
    /// Changes the 0..1 volume of a voice playing.
    void SetVolume(Voice voice, float volume);

    /// Clips started while no device was open, oldest first (at most kPlayedLimit).
    const std::deque<PlayedSound>& Played() const { return played_; }
    void ClearPlayed() { played_.clear(); }

private:
    struct VoiceState {
        std::shared_ptr<AudioClip> clip;
        AudioGroup group = AudioGroup::Sfx;
        float volume = 1;
        bool loop = false;
        int channel = -1;   // with the device
        double endsAt = 0;  // without it: unscaled time the clip ends (loops never do)
    };
    double Now() const;
    void Record(const AudioClip& clip, AudioGroup group, float volume, bool loop, bool music);
    void ApplyLevels();
    bool VoiceAlive(uint64_t id, const VoiceState& v) const;
    void Prune();

    World* world_ = nullptr;
    float levels_[2] = {0, 0};
    std::unordered_map<uint64_t, VoiceState> voices_;
    std::vector<uint64_t> channelOwner_;  // voice id on each device channel
    uint64_t nextVoice_ = 1;
    std::shared_ptr<AudioClip> music_;
    float musicVolume_ = 1;
    bool musicLoop_ = true;
    double musicEndsAt_ = 0;
    std::deque<PlayedSound> played_;
};

/// Plays a clip from its object: on enable when `playOnAwake`, until stopped, disabled or the clip
/// ends (never, with `loop`). Content: {"type": "AudioSource", "fields": {"clip": "audio/hit.wav",
/// "loop": false, "volume": 1, "group": "Sfx", "playOnAwake": true}}.
class AudioSource : public Component {
public:
    AudioClipRef clip;
    bool loop = false;
    /// 0..1, times the group's level.
    float volume = 1;
    AudioGroup group = AudioGroup::Sfx;
    bool playOnAwake = true;

    template <class V>
    void fields(V& v)
    {
        v("clip", clip);
        v("loop", loop);
        v("volume", volume);
        v("group", group);
        v("playOnAwake", playOnAwake);
    }
    static void operations(Operations<AudioSource>& ops)
    {
        ops.Add("Play", &AudioSource::Play);
        ops.Add("Stop", &AudioSource::Stop);
    }

    /// Plays `clip` from its start (stopping what this source played before).
    void Play();
    void Stop();
    bool IsPlaying() const;
    /// Sets `volume` and applies it to the clip playing.
    void SetVolume(float v);
    /// Plays another clip once over whatever this source plays, at `volume` × `volumeScale`.
    void PlayOneShot(const AudioClipRef& other, float volumeScale = 1);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    Voice voice_;
};

}  // namespace uv
