#pragma once
// The desktop sound output: the engine's audio device on OpenAL Soft, playing the WAV files
// under the asset folder.

#include <memory>
#include <string>

#include "engine/Audio.h"
#include "engine/Log.h"

namespace mb {

// Opens the default OpenAL device. With no device (CI, containers) returns a device that
// plays nothing, after logging one warning to the given logger. The logger must outlive the
// device: a clip whose file is missing or unreadable is reported there too, once.
std::unique_ptr<IAudioDevice> CreateOpenALAudio(const std::string& assetDir, Logger& log);

}  // namespace mb
