// The audio back-end: an engine system that mirrors every running AudioSource to real
// output at the end of each frame (play and stop on generation changes, gain, pitch,
// looping, one-shots on top, 3D placement of mono clips) and sets the listener from the
// master volume and a listener transform. Two versions, chosen at start-up:
//   - OpenAL Soft (openal_audio.cpp), when a device opens;
//   - the null back-end, silent, when none does or when asked to (headless runs). Sources
//     keep their own state on game time either way, so game logic runs the same.
// In the background (core/app_lifecycle.h) every source is held by the listener's pause,
// the music with the rest (the logic's play positions stop too), and the OpenAL device
// itself is paused where it offers ALC_SOFT_pause_device; on return both are undone (a
// listener pause set before is kept). Game code never includes this header; the app creates the
// system and adds it to the engine. Depends on core/, audio.h and render/ (the main camera as
// default listener).
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/audio/audio.h"
#include "platform/core/engine_system.h"
#include "platform/core/object.h"
#include "platform/core/transform.h"

namespace lw {

struct AudioSystemDef {
  bool headless = false;     // the null back-end, without trying a device
  std::string deviceName{};  // empty: the default device
  int oneShotVoices = 16;    // extra voices shared by all one-shots
  int maxVoices = 200;       // voices for sources' own clips (OpenAL Soft allows 256)
  // 3D: full gain up to here, then referenceDistance / distance. A chase camera rides
  // several metres behind what it follows, whose own sound should not fade with that.
  float referenceDistance = 8;
  float maxDistance = 500;  // 3D: no further attenuation beyond
};

// What the back-end itself plays for one source, read back from it (tests, tools).
struct AudioVoiceView {
  bool playing = false;  // the device plays it now (paused counts as not playing)
  bool paused = false;
  bool looping = false;
  float gain = 0;
  float pitch = 1;
  bool headRelative = true;     // 2D, or placed relative to the listener
  glm::vec3 position{0, 0, 0};  // in the back-end's right-handed frame (z flipped)
  std::string clip;             // name of the bound clip
};

class AudioSystem : public EngineSystem {
 public:
  // The OpenAL back-end when a device opens (and def.headless is false), else the null
  // back-end; a device that fails to open is reported with one warning line.
  static std::unique_ptr<AudioSystem> Create(const AudioSystemDef& def = {});

  virtual bool silent() const = 0;             // true for the null back-end
  virtual std::string deviceName() const = 0;  // empty for the null back-end

  // The listener follows this transform; without one, the main camera; without a camera,
  // the origin facing +Z.
  void SetListener(Transform* listener) { listener_ = listener; }
  Transform* listener() const { return listener_.get(); }

  // Back-end view (null back-end: nothing, gain 0).
  virtual std::optional<AudioVoiceView> Voice(const AudioSource& source) const = 0;
  virtual float listenerGain() const = 0;
  virtual std::vector<AudioVoiceView> oneShots() const = 0;  // one-shots sounding or paused
  virtual int voiceCount() const = 0;                        // voices held for sources' own clips
  // The device's mixer stands still (background); false where it cannot be paused.
  virtual bool devicePaused() const { return false; }

  void OnAppEvent(AppEvent event) override;

 protected:
  // Pauses or resumes the device's mixing; nothing where there is no device.
  virtual void PauseDevice(bool paused) {}

  Ref<Transform> listener_;

 private:
  bool inBackground_ = false;
  bool pauseBefore_ = false;  // the listener's pause when the app left
};

// The silent back-end: drains one-shot requests so nothing piles up, plays nothing.
class NullAudioSystem final : public AudioSystem {
 public:
  void EndFrame() override;
  bool silent() const override { return true; }
  std::string deviceName() const override { return {}; }
  std::optional<AudioVoiceView> Voice(const AudioSource&) const override { return {}; }
  float listenerGain() const override { return 0; }
  std::vector<AudioVoiceView> oneShots() const override { return {}; }
  int voiceCount() const override { return 0; }
};

}  // namespace lw
