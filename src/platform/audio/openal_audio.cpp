/*
 * Mirrors the sources' state to OpenAL voices once per frame. EndFrame updates the listener, frees
 * one-shot voices that have run out, then walks the registry: SyncMain brings a source's own voice
 * in line and StartShot plays its queued one-shots from a fixed pool. Tracks whose source was not
 * met are released, and UpdateShots then adjusts the sounding one-shots. Tracks are keyed by
 * source instance id and buffers by clip address; released voices wait in a free list for reuse.
 */
#include "platform/audio/openal_audio.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <glm/gtc/quaternion.hpp>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/transform.h"
#include "platform/render/scene_visuals.h"

namespace lw {
namespace {

constexpr float kMinPitch = 0.01f;  // OpenAL takes no zero or negative pitch
constexpr float kMaxPitch = 8.0f;
constexpr int kBufferPurgeFrames = 300;

// Our frame is left-handed (+Z forward); OpenAL's is right-handed (-Z forward).
glm::vec3 ToAl(const glm::vec3& v) { return {v.x, v.y, -v.z}; }

struct ListenerFrame {
  glm::vec3 position{0, 0, 0};
  glm::quat rotation{1, 0, 0, 0};
};

// What one AL source was last told, so unchanged values are not sent again.
struct SentParams {
  // Starting values that no real setting equals: gains are 0 to 1, pitches at least 0.01, flags 0
  // or 1, and NaN differs even from itself, so the first Send passes everything on.
  float gain = -1;
  float pitch = -1;
  int looping = -1;
  int relative = -1;
  glm::vec3 position{NAN, NAN, NAN};
};

struct Placement {
  bool relative = true;
  glm::vec3 position{0, 0, 0};
};

// Only mono clips are positioned. A partly spatial source sits at blend × its offset from
// the listener: panned by its direction, attenuated as if that much nearer. A stereo pan
// turns a 2D or partly spatial source toward a side, at most to where a stereo pair's
// speaker stands (30 degrees: OpenAL Soft pans between the pair, so a full pan is all in
// one speaker), at the distance it had, at least 1 so a 2D one keeps its full gain.
Placement Place(const AudioSource& source, const AudioClipData& clip, const ListenerFrame& l) {
  const float blend = std::isnan(source.spatialBlend) ? 0 : source.spatialBlend;
  if (clip.channels != 1) return {};
  const glm::vec3 world = source.transform()->position();
  if (blend >= 1) return {false, ToAl(world)};
  glm::vec3 offset{0, 0, 0};
  // The world offset is turned into the listener's own frame, then scaled: with blend 0.5 a source
  // 10 to the listener's right is placed 5 to the right.
  if (blend > 0) offset = ToAl(glm::inverse(l.rotation) * (world - l.position) * blend);
  const float pan = std::isnan(source.panStereo) ? 0 : std::clamp(source.panStereo, -1.0f, 1.0f);
  if (pan == 0) return {true, offset};
  // Pan 1 on a 2D source: the distance is max(0, 1) = 1 and the angle 30 degrees, so the position
  // is about (0.5, 0, -0.87), ahead and to the right. The pan replaces the offset's own direction.
  const float distance = std::max(glm::length(offset), 1.0f);
  const float angle = pan * glm::radians(30.0f);
  return {true, {distance * std::sin(angle), 0, -distance * std::cos(angle)}};
}

float GainOf(const AudioSource& source, float scale) {
  if (source.mute) return 0;
  const float g = source.volume * scale;
  return std::isnan(g) ? 0 : std::clamp(g, 0.0f, 1.0f);
}

float PitchOf(const AudioSource& source) {
  const float p = std::abs(source.pitch);
  return std::isnan(p) ? 1 : std::clamp(p, kMinPitch, kMaxPitch);
}

// sent must describe the same AL source as al: whoever swaps the AL source has to reset it, as
// Start does, or a needed value would be taken as already sent.
void Send(ALuint al, SentParams& sent, float gain, float pitch, bool looping, const Placement& p) {
  if (gain != sent.gain) alSourcef(al, AL_GAIN, sent.gain = gain);
  if (pitch != sent.pitch) alSourcef(al, AL_PITCH, sent.pitch = pitch);
  if (int l = looping ? 1 : 0; l != sent.looping) alSourcei(al, AL_LOOPING, sent.looping = l);
  if (int r = p.relative ? 1 : 0; r != sent.relative) {
    alSourcei(al, AL_SOURCE_RELATIVE, sent.relative = r);
  }
  if (p.position != sent.position) {
    sent.position = p.position;
    alSource3f(al, AL_POSITION, p.position.x, p.position.y, p.position.z);
  }
}

ALint StateOf(ALuint al) {
  ALint state = AL_INITIAL;
  alGetSourcei(al, AL_SOURCE_STATE, &state);
  return state;
}

class OpenAlAudio final : public AudioSystem {
 public:
  OpenAlAudio(ALCdevice* device, ALCcontext* context, const AudioSystemDef& def)
      : device_(device), context_(context), def_(def) {
    alcMakeContextCurrent(context_);
    alDistanceModel(AL_INVERSE_DISTANCE_CLAMPED);
    if (alIsExtensionPresent("AL_SOFT_deferred_updates")) {
      defer_ = reinterpret_cast<LPALDEFERUPDATESSOFT>(alGetProcAddress("alDeferUpdatesSOFT"));
      process_ = reinterpret_cast<LPALPROCESSUPDATESSOFT>(alGetProcAddress("alProcessUpdatesSOFT"));
    }
    // One-shot voices are made up front and do not count toward maxVoices. The first failure ends
    // the loop, so the pool may be smaller than asked for, or empty.
    for (int i = 0; i < std::max(1, def_.oneShotVoices); ++i) {
      ALuint al = NewSource();
      if (!al) break;
      Shot shot;
      shot.al = al;
      shots_.push_back(std::move(shot));
    }
    const ALCchar* name = alcGetString(device_, ALC_DEVICE_SPECIFIER);
    name_ = name ? name : "";
    if (alcIsExtensionPresent(device_, "ALC_SOFT_pause_device")) {
      devicePause_ =
          reinterpret_cast<LPALCDEVICEPAUSESOFT>(alcGetProcAddress(device_, "alcDevicePauseSOFT"));
      deviceResume_ = reinterpret_cast<LPALCDEVICERESUMESOFT>(
          alcGetProcAddress(device_, "alcDeviceResumeSOFT"));
    }
    if (!devicePause_ || !deviceResume_) {
      devicePause_ = nullptr;
      Log::Info("audio: the device cannot be paused; in the background its sources are");
    }
  }

  // The order matters. Release stops the tracks' voices and puts them on the free list, which is
  // then deleted in one call. Buffers go after the sources, since OpenAL refuses to delete a
  // buffer still attached to one. The context must be current for all this, and no longer current
  // when it is destroyed.
  ~OpenAlAudio() override {
    MakeCurrent();
    for (auto& [id, voice] : voices_) Release(voice);
    for (Shot& shot : shots_) {
      alSourceStop(shot.al);
      alSourcei(shot.al, AL_BUFFER, 0);
      alDeleteSources(1, &shot.al);
    }
    if (!freeSources_.empty()) {
      alDeleteSources(static_cast<ALsizei>(freeSources_.size()), freeSources_.data());
    }
    for (auto& [key, buffer] : buffers_) alDeleteBuffers(1, &buffer.id);
    alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
  }

  bool silent() const override { return false; }
  std::string deviceName() const override { return name_; }

  void EndFrame() override {
    MakeCurrent();
    // Changes made from here to process_ take effect together, so a moved listener and its moved
    // sources are not heard half updated.
    if (defer_) defer_();
    const ListenerFrame listener = UpdateListener();
    ReclaimShots();
    // Marks every track as unseen. The walk below sets the pointer again for active sources, and a
    // track left at null is released. This also drops last frame's pointers, whose sources may be
    // gone by now.
    for (auto& [id, voice] : voices_) voice.source = nullptr;
    for (AudioSource* source : AudioSource::all()) {
      if (!source->isActiveAndEnabled()) {
        source->TakeNewOneShots();  // queued just before it was switched off
        continue;
      }
      Track& voice = voices_[source->instanceId()];
      voice.source = source;
      // Has to run before the new one-shots: a Stop seen here ends the one-shots of the source,
      // and would cut off those started below.
      SyncMain(voice, *source, listener);
      for (AudioSource::OneShot& shot : source->TakeNewOneShots()) {
        StartShot(*source, shot, listener);
      }
    }
    for (auto it = voices_.begin(); it != voices_.end();) {
      if (it->second.source) {
        ++it;
        continue;
      }
      // UpdateShots skips shots whose owner has no track, so they must be ended here, before the
      // track is erased.
      StopShotsOf(it->first);
      Release(it->second);
      it = voices_.erase(it);
    }
    UpdateShots(listener);
    if (process_) process_();
    if (++frame_ % kBufferPurgeFrames == 0) PurgeBuffers();
  }

  std::optional<AudioVoiceView> Voice(const AudioSource& source) const override {
    auto it = voices_.find(source.instanceId());
    if (it == voices_.end() || !it->second.al) return std::nullopt;
    return View(it->second.al, it->second.bound);
  }

  std::vector<AudioVoiceView> oneShots() const override {
    std::vector<AudioVoiceView> out;
    for (const Shot& shot : shots_) {
      if (shot.clip) out.push_back(View(shot.al, shot.clip));
    }
    return out;
  }

  float listenerGain() const override {
    MakeCurrent();
    float gain = 0;
    alGetListenerf(AL_GAIN, &gain);
    return gain;
  }

  bool devicePaused() const override { return devicePaused_; }

  int voiceCount() const override {
    int n = 0;
    for (const auto& [id, voice] : voices_) n += voice.al != 0;
    return n;
  }

 protected:
  void PauseDevice(bool paused) override {
    if (!devicePause_ || paused == devicePaused_) return;
    // An earlier error is read away first, so the check below sees only this call's. On a refusal
    // devicePaused_ keeps its old value, and a later call with the same request tries again.
    alcGetError(device_);
    if (paused) {
      devicePause_(device_);
    } else {
      deviceResume_(device_);
    }
    if (alcGetError(device_) != ALC_NO_ERROR) {
      Log::Warning(paused ? "audio: the device refused to pause"
                          : "audio: the device refused to resume");
      return;
    }
    devicePaused_ = paused;
  }

 private:
  // One source's own clip on the back-end. generation, stopCount and wanted are the source's
  // values as last seen, which SyncMain compares; bound is the clip whose buffer is attached, and
  // holding it keeps that buffer from being purged.
  struct Track {
    AudioSource* source = nullptr;  // valid during EndFrame only
    ALuint al = 0;
    SentParams sent;
    bool synced = false;
    std::uint64_t generation = 0;
    std::uint64_t stopCount = 0;
    // Compared by address only, never dereferenced, so it may outlive the clip.
    const AudioClipData* wanted = nullptr;
    AudioClip bound;
    bool paused = false;
  };
  struct Shot {
    ALuint al = 0;
    std::uint64_t owner = 0;  // source instance id; 0: free
    float volumeScale = 1;
    AudioClip clip;
    std::uint64_t serial = 0;
    SentParams sent;
  };
  struct Buffer {
    std::weak_ptr<const AudioClipData> clip;
    ALuint id = 0;
  };

  AudioVoiceView View(ALuint al, const AudioClip& clip) const {
    MakeCurrent();
    AudioVoiceView view;
    const ALint state = StateOf(al);
    view.playing = state == AL_PLAYING;
    view.paused = state == AL_PAUSED;
    ALint value = 0;
    alGetSourcei(al, AL_LOOPING, &value);
    view.looping = value != 0;
    alGetSourcei(al, AL_SOURCE_RELATIVE, &value);
    view.headRelative = value != 0;
    alGetSourcef(al, AL_GAIN, &view.gain);
    alGetSourcef(al, AL_PITCH, &view.pitch);
    alGetSource3f(al, AL_POSITION, &view.position.x, &view.position.y, &view.position.z);
    if (clip) view.clip = clip->name;
    return view;
  }

  void MakeCurrent() const {
    if (alcGetCurrentContext() != context_) alcMakeContextCurrent(context_);
  }

  ALuint NewSource() {
    // OpenAL keeps an error until it is read, so an old one is cleared first; otherwise it would
    // be taken for a failure of alGenSources.
    alGetError();
    ALuint al = 0;
    alGenSources(1, &al);
    if (alGetError() != AL_NO_ERROR) {
      if (!warnedVoices_) Log::Warning("audio: out of voices; some sounds stay silent");
      warnedVoices_ = true;
      return 0;
    }
    alSourcef(al, AL_REFERENCE_DISTANCE, def_.referenceDistance);
    alSourcef(al, AL_MAX_DISTANCE, def_.maxDistance);
    return al;
  }

  ALuint AcquireSource() {
    // Released voices are reused first. They keep the parameters they were last given, which is
    // why Start resets voice.sent so that all of them are sent anew.
    if (!freeSources_.empty()) {
      ALuint al = freeSources_.back();
      freeSources_.pop_back();
      return al;
    }
    if (voiceCount() >= def_.maxVoices) {
      if (!warnedVoices_) Log::Warning("audio: out of voices; some sounds stay silent");
      warnedVoices_ = true;
      return 0;
    }
    return NewSource();
  }

  void Release(Track& voice) {
    if (!voice.al) return;
    alSourceStop(voice.al);
    alSourcei(voice.al, AL_BUFFER, 0);
    freeSources_.push_back(voice.al);
    voice.al = 0;
    voice.bound.reset();
  }

  // Finds or makes the clip's 16-bit buffer; 0 means it cannot be played. Failures are not cached,
  // so each new start of such a clip tries and warns again.
  ALuint BufferFor(const AudioClip& clip) {
    auto it = buffers_.find(clip.get());
    if (it != buffers_.end()) {
      if (it->second.clip.lock() == clip) return it->second.id;
      alDeleteBuffers(1, &it->second.id);  // a dead clip's buffer at a reused address
      buffers_.erase(it);
    }
    std::vector<std::int16_t> pcm(clip->samples.size());
    for (std::size_t i = 0; i < pcm.size(); ++i) {
      const float s = std::isnan(clip->samples[i]) ? 0 : std::clamp(clip->samples[i], -1.0f, 1.0f);
      // Scaling by 32767 keeps both ends in range: 1 becomes 32767 and -1 becomes -32767, while
      // 32768 would overflow at 1.
      pcm[i] = static_cast<std::int16_t>(std::lrint(s * 32767.0f));
    }
    const ALenum format = clip->channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
    // The samples must fill whole frames: 5 samples in 2 channels leave 5 % 2 = 1 over and are
    // refused. format is only right for 1 or 2 channels, so more are refused before it is used.
    if (clip->channels > 2 || pcm.size() % clip->channels != 0) {
      Log::Warning("audio: clip \"" + clip->name + "\" has a channel layout OpenAL cannot play");
      return 0;
    }
    alGetError();
    ALuint id = 0;
    alGenBuffers(1, &id);
    alBufferData(id, format, pcm.data(), static_cast<ALsizei>(pcm.size() * sizeof(std::int16_t)),
                 clip->sampleRate);
    if (alGetError() != AL_NO_ERROR) {
      Log::Warning("audio: could not load clip \"" + clip->name + "\" into OpenAL");
      alDeleteBuffers(1, &id);
      return 0;
    }
    buffers_[clip.get()] = {clip, id};
    return id;
  }

  // Buffers whose clip is gone; no voice binds them (voices keep their clip alive).
  void PurgeBuffers() {
    for (auto it = buffers_.begin(); it != buffers_.end();) {
      if (it->second.clip.expired()) {
        alDeleteBuffers(1, &it->second.id);
        it = buffers_.erase(it);
      } else {
        ++it;
      }
    }
  }

  ListenerFrame UpdateListener() {
    ListenerFrame frame;
    Transform* t = listener_.get();
    if (!t) {
      if (Camera* camera = Camera::main()) t = camera->transform();
    }
    if (t) {
      frame.position = t->position();
      frame.rotation = t->rotation();
    }
    const glm::vec3 p = ToAl(frame.position);
    // The axes are rotated in the game's frame and only then converted: with no rotation, forward
    // (0, 0, 1) becomes (0, 0, -1), OpenAL's own default direction.
    const glm::vec3 at = ToAl(frame.rotation * glm::vec3(0, 0, 1));
    const glm::vec3 up = ToAl(frame.rotation * glm::vec3(0, 1, 0));
    const float orientation[6] = {at.x, at.y, at.z, up.x, up.y, up.z};
    alListener3f(AL_POSITION, p.x, p.y, p.z);
    alListenerfv(AL_ORIENTATION, orientation);
    alListenerf(AL_GAIN, AudioListener::volume());
    // Returned in the game's frame, since Place converts only after taking the offset.
    return frame;
  }

  // Finds changes by comparing counters, not by watching isPlaying: a Stop and a Play between two
  // frames leave that true but raise the generation, and the clip must start again. With no such
  // change only the parameters and the hold are updated.
  void SyncMain(Track& voice, AudioSource& source, const ListenerFrame& listener) {
    if (source.stopCount() != voice.stopCount) {  // Stop silences one-shots too
      if (voice.synced) StopShotsOf(source.instanceId());
      voice.stopCount = source.stopCount();
    }
    const bool wantPlay = source.isPlaying() && source.clip && !source.clip->samples.empty();
    if (!voice.synced || source.generation() != voice.generation ||
        source.clip.get() != voice.wanted) {
      voice.synced = true;
      voice.generation = source.generation();
      voice.wanted = source.clip.get();
      if (wantPlay) {
        Start(voice, source, listener);
      } else {
        // The voice stays with the track, so a later Play need not find a new one; it goes back
        // only when the source is switched off or gone.
        if (voice.al) {
          alSourceStop(voice.al);
          alSourcei(voice.al, AL_BUFFER, 0);
        }
        voice.bound.reset();
      }
      return;
    }
    if (!voice.al || !voice.bound) return;
    Send(voice.al, voice.sent, GainOf(source, 1), PitchOf(source), source.loop,
         Place(source, *voice.bound, listener));
    const bool hold = source.isPaused() || AudioListener::pause();
    if (hold != voice.paused) {
      voice.paused = hold;
      // The state is checked because a voice that has run out must be left alone: alSourcePlay on
      // a stopped one would play the clip again from the beginning.
      if (hold && StateOf(voice.al) == AL_PLAYING) alSourcePause(voice.al);
      if (!hold && StateOf(voice.al) == AL_PAUSED) alSourcePlay(voice.al);
    }
  }

  void Start(Track& voice, AudioSource& source, const ListenerFrame& listener) {
    const ALuint buffer = BufferFor(source.clip);
    if (!buffer) return;
    if (!voice.al) {
      voice.al = AcquireSource();
      voice.sent = {};
      if (!voice.al) return;
    }
    // Stopped first, because OpenAL refuses to change the buffer of a playing or paused source.
    alSourceStop(voice.al);
    alSourcei(voice.al, AL_BUFFER, static_cast<ALint>(buffer));
    voice.bound = source.clip;
    Send(voice.al, voice.sent, GainOf(source, 1), PitchOf(source), source.loop,
         Place(source, *voice.bound, listener));
    // A source that was already playing when the back-end came up resumes where it is.
    const float length = source.clip->length;
    const float at = length > 0 ? std::fmod(source.time(), length) : 0;
    if (at > 0) alSourcef(voice.al, AL_SEC_OFFSET, at);
    alSourcePlay(voice.al);
    // Played first and paused after, so that the voice is in the paused state, from which SyncMain
    // can resume it at the same place.
    voice.paused = source.isPaused() || AudioListener::pause();
    if (voice.paused) alSourcePause(voice.al);
  }

  void StartShot(AudioSource& owner, const AudioSource::OneShot& request,
                 const ListenerFrame& listener) {
    if (!request.clip || request.clip->samples.empty() || shots_.empty()) return;
    const ALuint buffer = BufferFor(request.clip);
    if (!buffer) return;
    // A free voice, else the one playing longest.
    Shot* pick = nullptr;
    for (Shot& shot : shots_) {
      if (!shot.clip) {
        pick = &shot;
        break;
      }
      if (!pick || shot.serial < pick->serial) pick = &shot;
    }
    alSourceStop(pick->al);
    alSourcei(pick->al, AL_BUFFER, static_cast<ALint>(buffer));
    pick->owner = owner.instanceId();
    pick->volumeScale = request.volumeScale;
    pick->clip = request.clip;
    pick->serial = ++shotSerial_;
    Send(pick->al, pick->sent, GainOf(owner, request.volumeScale), PitchOf(owner), false,
         Place(owner, *pick->clip, listener));
    alSourcePlay(pick->al);
    if (AudioListener::pause()) alSourcePause(pick->al);
  }

  void ReclaimShots() {
    for (Shot& shot : shots_) {
      // Only a stopped voice is done; a paused one is merely held and must keep its clip.
      if (shot.clip && StateOf(shot.al) == AL_STOPPED) Free(shot);
    }
  }

  void Free(Shot& shot) {
    alSourceStop(shot.al);
    alSourcei(shot.al, AL_BUFFER, 0);
    shot.owner = 0;
    shot.clip.reset();
  }

  void StopShotsOf(std::uint64_t owner) {
    for (Shot& shot : shots_) {
      if (shot.clip && shot.owner == owner) Free(shot);
    }
  }

  // One-shots follow their source's volume, pitch and place, as they play through it.
  void UpdateShots(const ListenerFrame& listener) {
    const bool hold = AudioListener::pause();
    for (Shot& shot : shots_) {
      if (!shot.clip) continue;
      auto it = voices_.find(shot.owner);
      if (it == voices_.end() || !it->second.source) continue;
      const AudioSource& owner = *it->second.source;
      Send(shot.al, shot.sent, GainOf(owner, shot.volumeScale), PitchOf(owner), false,
           Place(owner, *shot.clip, listener));
      const ALint state = StateOf(shot.al);
      if (hold && state == AL_PLAYING) alSourcePause(shot.al);
      if (!hold && state == AL_PAUSED) alSourcePlay(shot.al);
    }
  }

  ALCdevice* device_;
  ALCcontext* context_;
  AudioSystemDef def_;
  std::string name_;
  LPALDEFERUPDATESSOFT defer_ = nullptr;
  LPALPROCESSUPDATESSOFT process_ = nullptr;
  LPALCDEVICEPAUSESOFT devicePause_ = nullptr;
  LPALCDEVICERESUMESOFT deviceResume_ = nullptr;
  bool devicePaused_ = false;
  std::unordered_map<std::uint64_t, Track> voices_;  // by source instance id
  std::vector<ALuint> freeSources_;
  std::vector<Shot> shots_;
  std::unordered_map<const AudioClipData*, Buffer> buffers_;
  std::uint64_t shotSerial_ = 0;
  std::int64_t frame_ = 0;
  bool warnedVoices_ = false;
};

}  // namespace

// error may be null. On failure the caller gets null and has nothing to clean up, because an
// opened device is closed again when it gives no context.
std::unique_ptr<AudioSystem> OpenOpenAlAudio(const AudioSystemDef& def, std::string* error) {
  const char* wanted = def.deviceName.empty() ? nullptr : def.deviceName.c_str();
  ALCdevice* device = alcOpenDevice(wanted);
  if (!device) {
    if (error) {
      *error = def.deviceName.empty()
                   ? "no sound device could be opened"
                   : "sound device \"" + def.deviceName + "\" could not be opened";
    }
    return nullptr;
  }
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (!context) {
    if (error) *error = "the sound device gave no OpenAL context";
    alcCloseDevice(device);
    return nullptr;
  }
  return std::make_unique<OpenAlAudio>(device, context, def);
}

}  // namespace lw
