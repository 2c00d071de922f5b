// Audio as the game sees it: clips, sources on scene objects and the master volume.
// Sources keep their own playback state (position advances with game time times the
// pitch), so logic that waits on is-playing behaves the same with or without a sound
// device. A back-end (OpenAL, or none) mirrors that state to real output. Depends on
// core/.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/component.h"

namespace lw {

// Sound data: mono or stereo float samples. A clip made without samples (a name and a
// length) still plays silently for its length.
struct AudioClipData {
  std::string name;
  int sampleRate = 44100;
  int channels = 1;
  std::vector<float> samples;  // interleaved
  float length = 0;            // seconds
};
using AudioClip = std::shared_ptr<const AudioClipData>;

AudioClip MakeClip(std::string name, float lengthSeconds);
AudioClip MakeClip(std::string name, int sampleRate, int channels, std::vector<float> samples);

class AudioSource : public Behaviour {
 public:
  AudioSource();
  ~AudioSource() override;

  AudioClip clip;
  bool loop = false;
  bool playOnAwake = true;
  bool mute = false;
  float volume = 1;
  float pitch = 1;
  float spatialBlend = 0;  // 0: 2D, 1: fully 3D
  // -1 full left … 1 full right, for a mono clip that is 2D or partly 3D (a fully 3D one
  // is placed by where it is). On a stereo output only; a mono one hears no pan.
  float panStereo = 0;

  void Play();
  void Stop();
  void Pause();
  void UnPause();
  // Plays a clip on top of whatever the source plays, at volume × volumeScale.
  void PlayOneShot(const AudioClip& clip, float volumeScale = 1);

  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }  // playing, but held by Pause
  float time() const { return time_; }       // position in the clip, seconds
  std::uint64_t playCount() const { return playCount_; }
  std::uint64_t oneShotCount() const { return oneShotCount_; }
  const std::string& lastOneShot() const { return lastOneShot_; }

  // Back-end view: one-shots started since the last call.
  struct OneShot {
    AudioClip clip;
    float volume;           // volume × volumeScale when it was started
    float volumeScale = 1;  // so a back-end can follow later volume changes
  };
  // Holds at most kMaxQueuedOneShots (the oldest go first) when no back-end drains it.
  std::vector<OneShot> TakeNewOneShots();
  std::uint64_t generation() const { return generation_; }  // bumps on Play/Stop/clip end
  std::uint64_t stopCount() const { return stopCount_; }    // Stop calls: one-shots end too
  static constexpr std::size_t kMaxQueuedOneShots = 32;

  // Every source that exists, in no particular order (what a back-end walks each frame).
  static const std::vector<AudioSource*>& all();

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void End();

  bool playing_ = false;
  bool paused_ = false;
  float time_ = 0;
  std::uint64_t playCount_ = 0;
  std::uint64_t oneShotCount_ = 0;
  std::uint64_t generation_ = 0;
  std::uint64_t stopCount_ = 0;
  std::string lastOneShot_;
  std::vector<OneShot> newOneShots_;
  std::size_t registryIndex_ = 0;
};

class AudioListener {
 public:
  static float volume();           // master volume, 0..1
  static void SetVolume(float v);  // clamped
  static bool pause();
  static void SetPause(bool paused);
};

// Every sound started (Play or one-shot) in order, by clip name: what tests and the run
// summary read to know which sounds a player would have heard.
class AudioLog {
 public:
  static const std::vector<std::string>& started();
  static void Clear();
  static void Record(const std::string& clipName);
};

}  // namespace lw
