/*
 * Tries the OpenAL device first and falls back to the silent one, so the caller gets an
 * IAudioDevice either way.
 */
#include "platform/sdl/audio/OpenALAudio.h"

#include "platform/sdl/audio/OpenALDevice.h"
#include "platform/sdl/audio/SilentAudio.h"

namespace mb {

std::unique_ptr<IAudioDevice> CreateOpenALAudio(const std::string& assetDir, Logger& log) {
  std::string whyNot;
  if (auto device = OpenALDevice::Open(assetDir, log, whyNot)) {
    return device;
  }
  log.Warning(Logger::Text("Sound is off: ", whyNot, "."));
  return std::make_unique<SilentAudio>(assetDir, log);
}

}  // namespace mb
