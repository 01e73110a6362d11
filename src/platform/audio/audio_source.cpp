/*
 * Plays a component's clip through the mixer of its object's world and keeps the handle of the
 * voice it started. Play stops that voice before starting another, so a source has at most one of
 * its own. One-shots leave no handle, so Stop and disabling let them finish.
 */
#include "platform/audio/audio.h"
#include "platform/core/world.h"

namespace uv {

UV_REGISTER_COMPONENT(AudioSource);

void AudioSource::Play()
{
    AudioMixer& mixer = AudioMixer::Of(GetObject().GetWorld());
    mixer.Stop(voice_);
    voice_ = mixer.Start(clip.clip, group, volume, loop);
}

void AudioSource::Stop()
{
    AudioMixer::Of(GetObject().GetWorld()).Stop(voice_);
    voice_ = {};
}

bool AudioSource::IsPlaying() const
{
    return voice_ && AudioMixer::Of(GetObject().GetWorld()).IsPlaying(voice_);
}

void AudioSource::SetVolume(float v)
{
    volume = v;
    if (voice_) AudioMixer::Of(GetObject().GetWorld()).SetVolume(voice_, v);
}

void AudioSource::PlayOneShot(const AudioClipRef& other, float volumeScale)
{
    // The product is fixed at the start: 0.5 × 0.5 plays at 0.25, whatever SetVolume does later.
    if (other) AudioMixer::Of(GetObject().GetWorld()).PlaySound(other.clip, volume * volumeScale, group);
}

void AudioSource::OnEnable()
{
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable()
{
    Stop();
}

}  // namespace uv
