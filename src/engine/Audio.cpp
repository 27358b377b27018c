/*
 * Holds at most one device voice per source, with 0 meaning none.
 */
#include "engine/Audio.h"

#include "engine/Engine.h"

namespace mb {

void AudioSource::Play() {
  // Without this, the old voice's id would be overwritten and a looping sound could no longer be
  // stopped from here.
  Stop();
  if (clip) {
    voice_ = engine().Audio().Play(*clip, volume, pitch, loop);
  }
}

void AudioSource::Stop() {
  if (voice_ != 0) {
    engine().Audio().Stop(voice_);
    voice_ = 0;
  }
}

bool AudioSource::IsPlaying() const { return voice_ != 0 && engine().Audio().IsPlaying(voice_); }

void AudioSource::SetVolume(float v) {
  volume = v;
  if (voice_ != 0) {
    engine().Audio().SetVolume(voice_, v);
  }
}

void AudioSource::SetPitch(float p) {
  pitch = p;
  if (voice_ != 0) {
    engine().Audio().SetPitch(voice_, p);
  }
}

}  // namespace mb
