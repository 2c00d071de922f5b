/*
 * Keeps the playback state of sources without touching a sound device: Play, Pause and Update move
 * a clock and flags, and counters record what happened so that a back-end can compare them with
 * what it last saw. Sources enter a shared registry on construction and leave it on destruction.
 * One-shots wait in a queue until TakeNewOneShots empties it, and both kinds of start are noted in
 * AudioLog.
 */
#include "platform/audio/audio.h"

#include <algorithm>
#include <cmath>

#include "platform/core/class_state.h"
#include "platform/core/game_object.h"
#include "platform/core/time.h"

namespace lw {
namespace {

float masterVolume = 1;
bool masterPause = false;

// Never freed: sources of a static engine may outlive any static list.
std::vector<AudioSource*>& Registry() {
  static auto* all = new std::vector<AudioSource*>;
  return *all;
}

std::vector<std::string>& StartedList() {
  static std::vector<std::string> list;
  return list;
}

const ClassState kAudioState{
    ClassField("AudioListener volume", masterVolume),
    ClassField("AudioListener pause", masterPause),
    ClassSingleton(
        "AudioLog", [] { StartedList().clear(); }, [] { return StartedList().empty(); },
        [] { StartedList().push_back("left over"); })};

}  // namespace

AudioClip MakeClip(std::string name, float lengthSeconds) {
  auto data = std::make_shared<AudioClipData>();
  data->name = std::move(name);
  data->length = std::max(0.0f, lengthSeconds);
  return data;
}

AudioClip MakeClip(std::string name, int sampleRate, int channels, std::vector<float> samples) {
  auto data = std::make_shared<AudioClipData>();
  data->name = std::move(name);
  data->sampleRate = std::max(1, sampleRate);
  data->channels = std::max(1, channels);
  data->samples = std::move(samples);
  // Interleaved samples: 88200 floats at 44100 Hz in 2 channels give 88200 / 88200 = 1 second.
  data->length = static_cast<float>(data->samples.size()) /
                 static_cast<float>(data->sampleRate * data->channels);
  return data;
}

AudioSource::AudioSource() {
  auto& all = Registry();
  registryIndex_ = all.size();
  all.push_back(this);
}

AudioSource::~AudioSource() {
  auto& all = Registry();
  // The last entry takes the freed place, so removal needs no search, but the moved source must
  // learn its new index. If this source is itself the last entry, both writes change nothing.
  all[registryIndex_] = all.back();
  all[registryIndex_]->registryIndex_ = registryIndex_;
  all.pop_back();
}

const std::vector<AudioSource*>& AudioSource::all() { return Registry(); }

void AudioSource::Play() {
  if (!gameObject()->activeInHierarchy() || !enabled()) return;  // like the usual engines
  playing_ = true;
  paused_ = false;
  time_ = 0;
  playCount_++;
  generation_++;
  AudioLog::Record(clip ? clip->name : std::string());
}

void AudioSource::Stop() {
  stopCount_++;
  End();
}

void AudioSource::End() {
  // Only a source that was playing bumps the generation, so stopping an idle one does not look
  // like a change; stopCount_ still tells a back-end to end its one-shots.
  if (playing_) generation_++;
  playing_ = false;
  paused_ = false;
  time_ = 0;
}

void AudioSource::Pause() {
  if (playing_) paused_ = true;
}

void AudioSource::UnPause() { paused_ = false; }

void AudioSource::PlayOneShot(const AudioClip& shot, float volumeScale) {
  if (!shot || !gameObject()->activeInHierarchy() || !enabled()) return;
  oneShotCount_++;
  lastOneShot_ = shot->name;
  if (newOneShots_.size() >= kMaxQueuedOneShots) newOneShots_.erase(newOneShots_.begin());
  newOneShots_.push_back({shot, volume * volumeScale, volumeScale});
  AudioLog::Record(shot->name);
}

std::vector<AudioSource::OneShot> AudioSource::TakeNewOneShots() {
  std::vector<OneShot> out;
  // The swap leaves the queue empty, so each request is handed out once.
  out.swap(newOneShots_);
  return out;
}

void AudioSource::OnEnable() {
  if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() { Stop(); }

void AudioSource::Update() {
  if (!playing_ || paused_ || masterPause) return;
  time_ += Time::deltaTime() * std::abs(pitch);
  const float length = clip ? clip->length : 0;
  if (length <= 0) {
    if (!loop) End();
    return;
  }
  if (time_ >= length) {
    if (loop) {
      // Keeps the overshoot: 2.1 in a 2 second clip becomes 0.1. The generation stays as it is, so
      // a back-end does not restart the loop.
      time_ = std::fmod(time_, length);
    } else {
      End();  // the clip is over; unlike Stop, what plays on top goes on
    }
  }
}

float AudioListener::volume() { return masterVolume; }
void AudioListener::SetVolume(float v) {
  masterVolume = std::isnan(v) ? 0 : std::clamp(v, 0.0f, 1.0f);
}
bool AudioListener::pause() { return masterPause; }
void AudioListener::SetPause(bool paused) { masterPause = paused; }

const std::vector<std::string>& AudioLog::started() { return StartedList(); }
void AudioLog::Clear() { StartedList().clear(); }
void AudioLog::Record(const std::string& clipName) {
  auto& list = StartedList();
  // Bounded, so an hour-long ride does not grow it without end.
  if (list.size() >= 8192) list.erase(list.begin(), list.begin() + 4096);
  list.push_back(clipName);
}

}  // namespace lw
