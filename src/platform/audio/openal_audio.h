// The OpenAL Soft back-end of AudioSystem (see audio_system.h for what it mirrors). Only
// audio_system.cpp and tests that need the real device reach for it directly.
// Device choice follows OpenAL Soft: ALSOFT_DRIVERS picks the driver (null: a silent
// device that still mixes; wave: a WAV file named in the config file ALSOFT_CONF). Both
// are read once per process, at its first OpenAL call, so set them before any device is
// opened, and run in a fresh process to switch. Depends on audio_system.h and OpenAL.
#pragma once

#include <memory>
#include <string>

#include "platform/audio/audio_system.h"

namespace lw {

// Null (and `error` says why) when no device or context could be made.
std::unique_ptr<AudioSystem> OpenOpenAlAudio(const AudioSystemDef& def, std::string* error);

}  // namespace lw
