// The sound device, the clip cache and the mixer.
#include "platform/audio/audio.h"
#include "platform/audio/audio_library.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <map>

#include "platform/content/content_error.h"
#include "platform/content/packaged.h"
#include "platform/core/app.h"
#include "platform/core/log.h"
#include "platform/core/world.h"

namespace uv {
namespace {

// Also the size of each mixer's channelOwner_, so a channel number below this bound is a valid
// index there.
constexpr int kChannels = 32;
bool g_deviceOpen = false;

/// Clips by their full file path, so that two content folders never share an entry.
std::map<std::string, std::shared_ptr<AudioClip>>& Cache()
{
    // Built on the first call, so code that runs during static initialization can already use it.
    static std::map<std::string, std::shared_ptr<AudioClip>> cache;
    return cache;
}

// Only the initializer matters: it registers the hook during static initialization, and the comma
// expression gives the constant its value.
[[maybe_unused]] const bool g_collectHook = (app::AddCollectHook([] { audio::ReleaseUnusedClips(); }), true);

/// The device data of a clip, made on first use while the device is open.
Mix_Chunk* ChunkOf(AudioClip& clip, Mix_Chunk*& slot)
{
    // A failed read leaves the slot null, so the next start of the clip tries the file again.
    if (slot != nullptr || !g_deviceOpen) return slot;
    auto file = packaged::Resolve(clip.path);
    if (file) slot = audio::Mixer().LoadWAV(file->string().c_str());
    if (slot == nullptr)
        log::Error("audio: " + clip.path + ": the sound device cannot read it (" + Mix_GetError() + ")");
    return slot;
}

}  // namespace

void ReleaseDeviceData(AudioClip& clip)
{
    if (clip.chunk_ != nullptr) audio::Mixer().FreeChunk(clip.chunk_);
    if (clip.music_ != nullptr) audio::Mixer().FreeMusic(clip.music_);
    // Cleared so that a clip that outlives the device is loaded afresh after a reopening and its
    // destructor frees nothing twice.
    clip.chunk_ = nullptr;
    clip.music_ = nullptr;
}

AudioClip::~AudioClip()
{
    // With the device closed the function table may never have been loaded, and CloseDevice has
    // already released the data of cached clips.
    if (g_deviceOpen) ReleaseDeviceData(*this);
}

const char* AudioGroupName(AudioGroup group)
{
    return group == AudioGroup::Music ? "Music" : "Sfx";
}

// ---- Clips -------------------------------------------------------------------------------

namespace audio {

// The entry is stored last, after ReadWav has accepted the bytes, so a missing or broken file
// throws without leaving anything in the cache and a later call reads it again.
std::shared_ptr<AudioClip> LoadClip(const std::string& path)
{
    auto file = packaged::Resolve(path);
    if (!file) throw ContentError(path, "", "not a content path (it leaves the content folder)");
    auto& cache = Cache();
    std::string key = file->string();
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    auto bytes = packaged::ReadText(path);
    if (!bytes) throw ContentError(path, "", "missing (no such sound file)");
    auto clip = std::make_shared<AudioClip>();
    clip->path = path;
    clip->info = ReadWav(*bytes, path);
    cache[key] = clip;
    return clip;
}

size_t ReleaseUnusedClips()
{
    size_t n = 0;
    auto& cache = Cache();
    for (auto it = cache.begin(); it != cache.end();) {
        // A count of 1 is the cache's own reference. Erasing it destroys the clip, which also
        // frees its device data while the device is open.
        if (it->second.use_count() == 1) {
            it = cache.erase(it);
            ++n;
        } else {
            ++it;
        }
    }
    return n;
}

size_t CachedClipCount()
{
    return Cache().size();
}

// Turns decibels into a linear gain, scales it by the volume and rounds to the device's steps. For
// example, -20 dB at volume 1 is a gain of 0.1, and 0.1 × 128 = 12.8 gives 13. Both factors are
// capped at 1, so the result stays within 0..128.
int MixVolume(float decibels, float volume)
{
    if (!(decibels > AudioMixer::kMinDecibels) || !(volume > 0)) return 0;  // also for NaN
    double gain = std::pow(10.0, std::min(decibels, 0.0f) / 20.0) * std::min(volume, 1.0f);
    return static_cast<int>(std::lround(gain * MIX_MAX_VOLUME));
}

bool OpenDevice()
{
    if (g_deviceOpen) return true;
    std::string why;
    // Has to come first: Mixer() may be used only once the table is loaded, and the calls below go
    // through it.
    if (LoadMixer(why) == nullptr) {
        log::Warn("audio: " + why + "; the game plays silently");
        return false;
    }
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        log::Warn(std::string("audio: no sound device (") + SDL_GetError() + "); the game plays silently");
        return false;
    }
    // A buffer of 1024 sample frames at 44100 Hz holds about 23 ms of sound.
    if (Mixer().OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log::Warn(std::string("audio: cannot open the sound device (") + Mix_GetError() +
                  "); the game plays silently");
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    audio::Mixer().AllocateChannels(kChannels);
    // Set only after every step has succeeded, since the rest of the module takes this flag as
    // leave to call Mixer().
    g_deviceOpen = true;
    return true;
}

void CloseDevice()
{
    if (!g_deviceOpen) return;
    // Playback stops before the clips' data is freed, and the data is freed before the mixer that
    // made it closes.
    audio::Mixer().HaltMusic();
    audio::Mixer().HaltChannel(-1);
    for (auto& [key, clip] : Cache()) ReleaseDeviceData(*clip);
    audio::Mixer().CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    g_deviceOpen = false;
}

bool DeviceOpen()
{
    return g_deviceOpen;
}

}  // namespace audio

void FieldTraits<AudioClipRef>::Read(const Json& j, AudioClipRef& out, FieldReader& r)
{
    if (j.is_null()) {
        out.clip.reset();
        return;
    }
    if (!j.is_string()) r.Fail("a sound path (\"audio/….wav\") or null", j);
    try {
        // Loading happens while content is read, so a missing or broken sound is reported against
        // this field and not at its first play.
        out.clip = audio::LoadClip(j.get<std::string>());
    } catch (const ContentError& e) {
        r.Fail(std::string("expected a playable sound (") + e.what() + ")");
    }
}

void FieldTraits<AudioGroup>::Read(const Json& j, AudioGroup& out, FieldReader& r)
{
    if (j == "Music")
        out = AudioGroup::Music;
    else if (j == "Sfx")
        out = AudioGroup::Sfx;
    else
        r.Fail("a mixer group, \"Music\" or \"Sfx\"", j);
}

// ---- The mixer ---------------------------------------------------------------------------

AudioMixer::AudioMixer() : channelOwner_(kChannels, 0) {}

AudioMixer::~AudioMixer()
{
    if (!audio::DeviceOpen()) return;
    for (auto& [id, v] : voices_) {
        if (VoiceAlive(id, v)) audio::Mixer().HaltChannel(v.channel);
    }
    if (music_) audio::Mixer().HaltMusic();
}

AudioMixer& AudioMixer::Of(World& world)
{
    AudioMixer& m = world.Service<AudioMixer>();
    // The service starts without a world; until this is set, Now() and the recorded frame read 0.
    m.world_ = &world;
    return m;
}

AudioMixer& AudioMixer::Current()
{
    return Of(World::Current());
}

double AudioMixer::Now() const
{
    return world_ != nullptr ? world_->time().unscaledTime : 0.0;
}

bool AudioMixer::SetFloat(const std::string& name, float decibels)
{
    AudioGroup group;
    if (name == "MusicVolume")
        group = AudioGroup::Music;
    else if (name == "SfxVolume")
        group = AudioGroup::Sfx;
    else {
        log::Warn("audio: the mixer has no level '" + name + "' (it has MusicVolume and SfxVolume)");
        return false;
    }
    if (std::isnan(decibels)) {
        log::Warn("audio: " + name + " must be a number of decibels");
        return false;
    }
    SetLevel(group, decibels);
    return true;
}

bool AudioMixer::GetFloat(const std::string& name, float& decibels) const
{
    if (name == "MusicVolume")
        decibels = Level(AudioGroup::Music);
    else if (name == "SfxVolume")
        decibels = Level(AudioGroup::Sfx);
    else
        return false;
    return true;
}

void AudioMixer::SetLevel(AudioGroup group, float decibels)
{
    // std::clamp would let NaN through into the level. Infinities are fine and end at the nearest
    // bound.
    if (std::isnan(decibels)) return;
    levels_[static_cast<size_t>(group)] = std::clamp(decibels, kMinDecibels, kMaxDecibels);
    ApplyLevels();
}

// Recomputes each volume from the stored 0..1 value instead of scaling what the device has, so
// repeated changes lose no precision and a sound muted at -80 dB comes back when its level rises.
void AudioMixer::ApplyLevels()
{
    if (!audio::DeviceOpen()) return;
    for (auto& [id, v] : voices_) {
        if (VoiceAlive(id, v)) audio::Mixer().Volume(v.channel, audio::MixVolume(Level(v.group), v.volume));
    }
    if (music_) audio::Mixer().VolumeMusic(audio::MixVolume(Level(AudioGroup::Music), musicVolume_));
}

void AudioMixer::Record(const AudioClip& clip, AudioGroup group, float volume, bool loop, bool music)
{
    if (audio::DeviceOpen()) return;
    PlayedSound p;
    p.clip = clip.path;
    p.group = group;
    p.volume = volume;
    // Fixed at the level of this moment; later level changes do not alter the entry.
    p.mixVolume = audio::MixVolume(Level(group), volume);
    p.loop = loop;
    p.music = music;
    p.frame = world_ != nullptr ? world_->time().frameCount : 0;
    played_.push_back(std::move(p));
    if (played_.size() > kPlayedLimit) played_.pop_front();
}

// Music.

void AudioMixer::PlayMusic(const std::string& clipPath, bool loop, float volume)
{
    try {
        // LoadClip throws before the other overload runs, so the current music plays on when the
        // file is missing or broken.
        PlayMusic(audio::LoadClip(clipPath), loop, volume);
    } catch (const ContentError& e) {
        log::Error(std::string("audio: ") + e.what());
    }
}

void AudioMixer::PlayMusic(const std::shared_ptr<AudioClip>& clip, bool loop, float volume)
{
    if (!clip) return;
    StopMusic();
    if (audio::DeviceOpen()) {
        if (clip->music_ == nullptr) {
            auto file = packaged::Resolve(clip->path);
            if (file) clip->music_ = audio::Mixer().LoadMUS(file->string().c_str());
        }
        if (clip->music_ == nullptr) {
            log::Error("audio: " + clip->path + ": the sound device cannot read it (" + Mix_GetError() + ")");
            return;
        }
        // Set before the start so that the music does not begin at the volume of the previous
        // piece.
        audio::Mixer().VolumeMusic(audio::MixVolume(Level(AudioGroup::Music), volume));
        // The count here is the number of plays, so 1 plays once; PlayChannel in Start counts
        // extra repeats, so there 0 plays once.
        if (audio::Mixer().PlayMusic(clip->music_, loop ? -1 : 1) != 0) {
            log::Error("audio: " + clip->path + ": " + Mix_GetError());
            return;
        }
    }
    // Reached only when the stream has started or no device is open, so after a device error
    // Music() reads as none.
    music_ = clip;
    musicVolume_ = volume;
    musicLoop_ = loop;
    musicEndsAt_ = Now() + clip->Length();
    Record(*clip, AudioGroup::Music, volume, loop, true);
}

void AudioMixer::StopMusic()
{
    if (music_ && audio::DeviceOpen()) audio::Mixer().HaltMusic();
    music_.reset();
}

// music_ stays set when a piece ends by itself, so this asks the device or, without one, the
// clock: an unlooped 3 second clip started at 10 reads as playing until 13.
std::string AudioMixer::Music() const
{
    if (!music_) return "";
    bool playing = audio::DeviceOpen() ? audio::Mixer().PlayingMusic() != 0 : (musicLoop_ || Now() < musicEndsAt_);
    return playing ? music_->path : "";
}

// Sound effects and voices.

void AudioMixer::PlaySound(const std::string& clipPath, float volume, AudioGroup group)
{
    try {
        Start(audio::LoadClip(clipPath), group, volume, false);
    } catch (const ContentError& e) {
        log::Error(std::string("audio: ") + e.what());
    }
}

void AudioMixer::PlaySound(const std::shared_ptr<AudioClip>& clip, float volume, AudioGroup group)
{
    // The voice handle is dropped, so the caller cannot stop the sound, but the mixer still tracks
    // it and level changes reach it.
    Start(clip, group, volume, false);
}

// The device reuses channels, so a busy channel alone proves nothing. If voice 5 ended on channel
// 3 and voice 9 now plays there, the owner entry is 9 and voice 5 reads as ended.
bool AudioMixer::VoiceAlive(uint64_t id, const VoiceState& v) const
{
    if (audio::DeviceOpen()) {
        return v.channel >= 0 && channelOwner_[static_cast<size_t>(v.channel)] == id &&
               audio::Mixer().Playing(v.channel) != 0;
    }
    return v.loop || Now() < v.endsAt;
}

// Nothing reports the end of a sound, so finished voices, and the clips they hold, stay in voices_
// until the next Start or a Stop of that voice.
void AudioMixer::Prune()
{
    std::erase_if(voices_, [this](const auto& entry) { return !VoiceAlive(entry.first, entry.second); });
}

Voice AudioMixer::Start(const std::shared_ptr<AudioClip>& clip, AudioGroup group, float volume, bool loop)
{
    if (!clip) return {};
    Prune();
    VoiceState v;
    // Holding the clip keeps ReleaseUnusedClips from freeing the device data while the channel
    // plays it.
    v.clip = clip;
    v.group = group;
    v.volume = volume;
    v.loop = loop;
    // Ids are not reused, and one is spent even when the start fails, so an old handle cannot come
    // to mean a newer sound.
    uint64_t id = nextVoice_++;
    if (audio::DeviceOpen()) {
        Mix_Chunk* chunk = ChunkOf(*clip, clip->chunk_);
        if (chunk == nullptr) return {};
        int channel = audio::Mixer().PlayChannel(-1, chunk, loop ? -1 : 0);
        if (channel < 0 || channel >= kChannels) return {};  // every channel is busy
        // The channel is known only now, and it still has the volume of whatever it played last.
        audio::Mixer().Volume(channel, audio::MixVolume(Level(group), volume));
        channelOwner_[static_cast<size_t>(channel)] = id;
        v.channel = channel;
    } else {
        v.endsAt = Now() + clip->Length();
    }
    Record(*clip, group, volume, loop, false);
    voices_.emplace(id, std::move(v));
    return Voice{id};
}

void AudioMixer::Stop(Voice voice)
{
    auto it = voices_.find(voice.id);
    if (it == voices_.end()) return;
    // The check keeps an ended voice from halting a newer sound that has taken over its channel.
    if (audio::DeviceOpen() && VoiceAlive(it->first, it->second)) audio::Mixer().HaltChannel(it->second.channel);
    voices_.erase(it);
}

bool AudioMixer::IsPlaying(Voice voice) const
{
    auto it = voices_.find(voice.id);
    return it != voices_.end() && VoiceAlive(it->first, it->second);
}

void AudioMixer::SetVolume(Voice voice, float volume)
{
    auto it = voices_.find(voice.id);
    if (it == voices_.end()) return;
    // Stored even without a device, because ApplyLevels works from this value.
    it->second.volume = volume;
    if (audio::DeviceOpen() && VoiceAlive(it->first, it->second))
        audio::Mixer().Volume(it->second.channel, audio::MixVolume(Level(it->second.group), volume));
}

}  // namespace uv
