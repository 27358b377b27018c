/*
 * Plays clips through OpenAL: Open creates the context, and the constructor gives the clip cache a
 * callback that turns decoded samples into buffers. Play gets a source from Acquire, marks it with
 * a new voice id and attaches the clip's buffer; later calls reach that source through Find.
 * Release sets the id back to 0, so an old VoiceId matches nothing once its source is stopped or
 * reused. The context is shared by the device and its buffers, which lets a clip outlive the
 * device.
 */
#include "platform/sdl/audio/OpenALDevice.h"

#include <AL/al.h>
#include <AL/alc.h>

#include <algorithm>

namespace mb {

// The device and context; clip buffers hold on to it so it closes after the last of them.
struct OpenALContext {
  ALCdevice* device = nullptr;
  ALCcontext* context = nullptr;
  // The context goes before the device it was created on. The null checks cover an Open that
  // failed halfway.
  ~OpenALContext() {
    alcMakeContextCurrent(nullptr);
    if (context) {
      alcDestroyContext(context);
    }
    if (device) {
      alcCloseDevice(device);
    }
  }
};

namespace {

struct ClipBuffer {
  std::shared_ptr<OpenALContext> context;
  ALuint id = 0;
  // This body runs before the members are destroyed, so the context is still there when the buffer
  // is deleted. OpenAL ignores id 0, which is what a failed alGenBuffers leaves.
  ~ClipBuffer() { alDeleteBuffers(1, &id); }
};

std::shared_ptr<void> UploadBuffer(const std::shared_ptr<OpenALContext>& context, const DecodedSound& sound) {
  // Reading the error also clears it, so the checks below see just the errors of this upload.
  alGetError();
  auto buffer = std::make_shared<ClipBuffer>();
  alGenBuffers(1, &buffer->id);
  if (alGetError() != AL_NO_ERROR) {
    return nullptr;
  }
  buffer->context = context;
  const ALenum format = sound.info.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
  const auto bytes = static_cast<ALsizei>(sound.samples.size() * sizeof(std::int16_t));
  alBufferData(buffer->id, format, sound.samples.data(), bytes, sound.info.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    return nullptr;
  }
  return buffer;
}

}  // namespace

std::unique_ptr<OpenALDevice> OpenALDevice::Open(std::filesystem::path assetRoot, Logger& log, std::string& whyNot) {
  auto context = std::make_shared<OpenALContext>();
  context->device = alcOpenDevice(nullptr);
  if (!context->device) {
    whyNot = "no audio output device could be opened";
    return nullptr;
  }
  context->context = alcCreateContext(context->device, nullptr);
  if (!context->context || !alcMakeContextCurrent(context->context)) {
    whyNot = "the audio device refused a playback context";
    return nullptr;
  }
  return std::unique_ptr<OpenALDevice>(new OpenALDevice(std::move(context), std::move(assetRoot), log));
}

// context_ is declared before clips_ and so is set first; the callback must copy the member,
// because the parameter has been moved from by then.
OpenALDevice::OpenALDevice(std::shared_ptr<OpenALContext> context, std::filesystem::path assetRoot, Logger& log)
    : context_(std::move(context)),
      clips_(std::move(assetRoot), log,
             [ctx = context_](const DecodedSound& sound) { return UploadBuffer(ctx, sound); }) {}

OpenALDevice::~OpenALDevice() {
  for (Source& source : sources_) {
    alSourceStop(source.id);
    // OpenAL refuses to delete a buffer that is still attached to a source, so the sources let go
    // of theirs before the clips are destroyed.
    alSourcei(source.id, AL_BUFFER, 0);
    alDeleteSources(1, &source.id);
  }
}

std::shared_ptr<AudioClip> OpenALDevice::LoadClip(const std::string& resourcePath) {
  return clips_.Load(resourcePath);
}

// Returns 0, which is no voice's id, when the clip has no buffer or no source can be had. Negative
// volumes become 0; pitch goes through PlaybackRate, so -2 plays at 2 and 0 at 0.01.
VoiceId OpenALDevice::Play(const AudioClip& clip, float volume, float pitch, bool loop) {
  const auto* buffer = static_cast<const ClipBuffer*>(clip.data.get());
  Source* source = buffer ? Acquire() : nullptr;
  if (!source) {
    return 0;
  }
  source->voice = nextVoice_++;
  source->started = ++plays_;
  source->loop = loop;
  source->clip = clip.data;
  const ALuint id = source->id;
  alSourcei(id, AL_BUFFER, static_cast<ALint>(buffer->id));
  alSourcei(id, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // Placed exactly at the listener, the sound is neither panned nor weakened by distance.
  alSourcei(id, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(id, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(id, AL_GAIN, std::max(0.0f, volume));
  alSourcef(id, AL_PITCH, PlaybackRate(pitch));
  alSourcePlay(id);
  return source->voice;
}

void OpenALDevice::Stop(VoiceId voice) {
  if (Source* source = Find(voice)) {
    Release(*source);
  }
}

void OpenALDevice::SetVolume(VoiceId voice, float volume) {
  if (Source* source = Find(voice)) {
    alSourcef(source->id, AL_GAIN, std::max(0.0f, volume));
  }
}

void OpenALDevice::SetPitch(VoiceId voice, float pitch) {
  if (Source* source = Find(voice)) {
    alSourcef(source->id, AL_PITCH, PlaybackRate(pitch));
  }
}

// A voice that has run out keeps its id until its source is reused, so finding it is not enough:
// OpenAL is asked for the state too.
bool OpenALDevice::IsPlaying(VoiceId voice) const {
  const Source* source = Find(voice);
  return source && Sounding(*source);
}

std::string OpenALDevice::DeviceName() const {
  const ALCchar* name = alcGetString(context_->device, ALC_DEVICE_SPECIFIER);
  return name ? name : "";
}

unsigned OpenALDevice::SourceOf(VoiceId voice) const {
  const Source* source = Find(voice);
  return source ? source->id : 0;
}

OpenALDevice::Source* OpenALDevice::Find(VoiceId voice) {
  return const_cast<Source*>(static_cast<const OpenALDevice*>(this)->Find(voice));
}

const OpenALDevice::Source* OpenALDevice::Find(VoiceId voice) const {
  // Released sources carry voice 0, so a search for 0 would match one of them.
  if (voice == 0) {
    return nullptr;
  }
  auto it = std::find_if(sources_.begin(), sources_.end(), [&](const Source& s) { return s.voice == voice; });
  return it == sources_.end() ? nullptr : &*it;
}

bool OpenALDevice::Sounding(const Source& source) const {
  if (source.voice == 0) {
    return false;
  }
  ALint state = AL_STOPPED;
  alGetSourcei(source.id, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING || state == AL_PAUSED;
}

// Prefers a silent source, then a new one while there are fewer than kMaxSources, then the oldest
// one-shot, then the oldest loop. With 32 busy sources started in order 1 to 32 and number 1
// looping, number 2 is cut. If OpenAL will not create another source, the busy ones are used the
// same way; null comes back when there are none at all.
OpenALDevice::Source* OpenALDevice::Acquire() {
  auto older = [](const Source* a, const Source* b) { return !b || a->started < b->started; };
  Source* idle = nullptr;
  Source* oldestOneShot = nullptr;
  Source* oldest = nullptr;
  for (Source& source : sources_) {
    if (!Sounding(source)) {
      idle = older(&source, idle) ? &source : idle;
    } else {
      oldestOneShot = !source.loop && older(&source, oldestOneShot) ? &source : oldestOneShot;
      oldest = older(&source, oldest) ? &source : oldest;
    }
  }
  if (!idle && static_cast<int>(sources_.size()) < kMaxSources) {
    alGetError();
    ALuint id = 0;
    alGenSources(1, &id);
    if (alGetError() == AL_NO_ERROR) {
      // Growing the vector may move its elements and leave the pointers gathered above stale, so
      // the new source is returned at once.
      sources_.emplace_back().id = id;
      return &sources_.back();
    }
  }
  // Music and the falling loop are cut last.
  Source* chosen = idle ? idle : oldestOneShot ? oldestOneShot : oldest;
  if (chosen) {
    Release(*chosen);
  }
  return chosen;
}

// Detaches the buffer before dropping the clip, which may be the last reference to it. The start
// number is kept, since Acquire orders idle sources by it.
void OpenALDevice::Release(Source& source) {
  alSourceStop(source.id);
  alSourcei(source.id, AL_BUFFER, 0);
  source.voice = 0;
  source.clip.reset();
}

}  // namespace mb
