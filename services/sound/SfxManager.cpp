#include "services/sound/SfxManager.h"

#include <algorithm>
#include <cmath>

#include "Core/code/SafeQSort.h"
#include "platform/Clock.h"
#include "platform/Path.h"
#include "services/sound/SfxEntity.h"

namespace Sfx {

namespace {

constexpr float kNearZero = 1e-6f;
constexpr uint32_t kWakeIntervalMs = 500;
// How many copies of one short sound play at once: a burst of hits or
// blasts started faster than they end would otherwise pile up past full
// scale; another start takes the copy that started first.
constexpr int kMostCopies = 3;

float audibility(const Voice& voice) {
  return std::fabs(voice.priority()) < kNearZero ? 1.0f - voice.attenuation() : voice.priority();
}

// Most audible first; of two equally audible voices the later start first.
int compareAudibility(const void* a, const void* b) {
  const Voice& x = **static_cast<Voice* const*>(a);
  const Voice& y = **static_cast<Voice* const*>(b);
  float ax = audibility(x), ay = audibility(y);
  if (ax != ay) return ax > ay ? -1 : 1;
  int32_t age = plat::tickDiff(x.startTime(), y.startTime());
  return age > 0 ? -1 : age < 0 ? 1 : 0;
}

Point3F row(const TMat3F& m, int r) { return {m.m[r][0], m.m[r][1], m.m[r][2]}; }

plat::AudioVector audioVector(const Point3F& p) { return {p.x, p.y, p.z}; }

}  // namespace

Manager::Manager() { context_.listener.transform.identity(); }

Manager::~Manager() { shutdown(); }

void Manager::setDeviceOpener(DeviceOpener opener) { opener_ = std::move(opener); }

void Manager::setSoundSource(SoundBytesSource source) {
  plat::CriticalSectionLock hold(lock_);
  context_.source = std::move(source);
}

bool Manager::init() {
  shutdown();
  std::unique_ptr<plat::AudioDevice> device = opener_ ? opener_() : plat::openAudioDevice();
  if (!device) return false;  // no sound: every play request answers 0
  return attachDevice(std::move(device), true);
}

bool Manager::attachDevice(std::unique_ptr<plat::AudioDevice> device, bool startWorker) {
  shutdown();
  if (!device) return false;
  {
    plat::CriticalSectionLock hold(lock_);
    device_ = std::move(device);
    context_.device = device_.get();
    context_.capabilities = Capability::Probed | Capability::NotEmulated;
    if (device_->has3D()) context_.capabilities |= Capability::Hardware3D;
  }
  if (!startWorker) return true;
  worker_.start();  // at the highest normal priority, where the system allows it
  if (!worker_.isRunning()) {
    releaseDevice();
    return false;
  }
  return true;
}

void Manager::shutdown() {
  stopAll();
  deleteFinished();
  worker_.stop();
  releaseDevice();
}

void Manager::releaseDevice() {
  plat::CriticalSectionLock hold(lock_);
  // Kept voices go too: their buffers cannot outlive the device.
  for (auto& voice : voices_) detachEntity(*voice);
  voices_.clear();
  current_ = nullptr;
  primaryReady_ = false;
  reverbAvailable_ = false;
  context_.device = nullptr;
  context_.capabilities = 0;
  device_.reset();
}

int Manager::Worker::run() { return manager_.run(stopEvent()); }

int Manager::run(plat::Event& stopEvent) {
  restorePrimary();
  while (!stopEvent.wait(kWakeIntervalMs)) workerPass();
  return 1;
}

bool Manager::applyPrimaryFormat() {
  if (!primaryStereo_) return false;
  for (uint32_t rate = primaryRate_; rate >= 11025; rate /= 2) {
    for (uint16_t bits = primaryBits_; bits >= 8; bits /= 2) {
      if (device_->setOutputFormat({rate, bits, 2})) return true;
    }
  }
  return false;
}

void Manager::restorePrimary() {
  plat::CriticalSectionLock hold(lock_);
  if (!device_ || primaryReady_) return;
  applyPrimaryFormat();
  reverbAvailable_ = device_->setReverb({15, 0.111f, 3.145f, 0.472f});
  if (device_->has3D())
    context_.capabilities |= Capability::Hardware3D;
  else
    context_.capabilities &= ~Capability::Hardware3D;
  device_->setMasterVolume(static_cast<int32_t>(std::trunc(masterAttenuation_ * -10000.f)));
  primaryReady_ = true;
}

bool Manager::setPrimaryFormat(uint32_t rate, uint16_t bits, bool stereo) {
  plat::CriticalSectionLock hold(lock_);
  if (!primaryReady_) {
    primaryRate_ = rate;
    primaryBits_ = bits;
    primaryStereo_ = stereo;
    return true;
  }
  if (!stereo) return false;
  uint32_t oldRate = primaryRate_;
  uint16_t oldBits = primaryBits_;
  primaryRate_ = rate;
  primaryBits_ = bits;
  if (applyPrimaryFormat()) return true;
  primaryRate_ = oldRate;
  primaryBits_ = oldBits;
  return false;
}

void Manager::getPrimaryFormat(uint32_t* rate, uint16_t* bits, bool* stereo) {
  plat::CriticalSectionLock hold(lock_);
  if (primaryReady_) {
    plat::AudioFormat format = device_->outputFormat();
    if (rate) *rate = format.rate;
    if (bits) *bits = format.bits;
    if (stereo) *stereo = format.channels == 2;
    return;
  }
  if (rate) *rate = primaryRate_;
  if (bits) *bits = primaryBits_;
  if (stereo) *stereo = primaryStereo_;
}

uint32_t Manager::getCapability(int n) {
  plat::CriticalSectionLock hold(lock_);
  static constexpr uint32_t bits[] = {0, 0x4, 0x8, 0x10, 0x20, 0x40};
  if (n < 1 || n > 5) return 0;
  return (context_.capabilities & bits[n]) ? 1 : 0;
}

bool Manager::hasDevice() {
  plat::CriticalSectionLock hold(lock_);
  return primaryReady_;
}

bool Manager::reverbAvailable() {
  plat::CriticalSectionLock hold(lock_);
  return reverbAvailable_;
}

void Manager::addGroup(const Group& group) {
  plat::CriticalSectionLock hold(lock_);
  std::erase_if(groups_, [&](const auto& g) { return g->id == group.id; });
  auto copy = std::make_unique<Group>(group);
  float range = copy->maxDistance - copy->minDistance;
  copy->inverseRange = range != 0 ? 1.0f / range : 0.0f;
  groups_.push_back(std::move(copy));
}

void Manager::addSound(const SoundRecord& record) {
  plat::CriticalSectionLock hold(lock_);
  std::erase_if(sounds_, [&](const auto& s) { return s->id == record.id; });
  sounds_.push_back(std::make_unique<SoundRecord>(record));
}

const Group* Manager::findGroup(uint32_t id) {
  plat::CriticalSectionLock hold(lock_);
  for (auto& g : groups_)
    if (g->id == id) return g.get();
  return nullptr;
}

const SoundRecord* Manager::findSound(uint32_t id) {
  plat::CriticalSectionLock hold(lock_);
  for (auto& s : sounds_)
    if (s->id == id) return s.get();
  return nullptr;
}

const SoundRecord* Manager::findSoundByName(const std::string& name) {
  plat::CriticalSectionLock hold(lock_);
  for (auto& s : sounds_)
    if (plat::sameWithoutCase(s->name, name)) return s.get();
  return nullptr;
}

uint32_t Manager::select(uint32_t handle) {
  plat::CriticalSectionLock hold(lock_);
  if (!primaryReady_) return 0;
  current_ = nullptr;
  for (auto& v : voices_) {
    if (v->handle() == handle && handle != 0) {
      current_ = v.get();
      return handle;
    }
  }
  return 0;
}

const Voice* Manager::findVoice(uint32_t handle) {
  plat::CriticalSectionLock hold(lock_);
  for (auto& v : voices_)
    if (v->handle() == handle) return v.get();
  return nullptr;
}

size_t Manager::voiceCount() {
  plat::CriticalSectionLock hold(lock_);
  return voices_.size();
}

void Manager::detachEntity(Voice& voice) {
  if (voice.entity()) voice.entity()->releaseSoundReference();
  voice.setEntity(nullptr);
}

Voice* Manager::acquireVoice(const std::string& name, float priority, const Group* group,
                             const TMat3F& transform) {
  plat::CriticalSectionLock hold(lock_);
  if (!primaryReady_ || !group) return nullptr;
  if ((group->flags & VoiceFlag::Any3D) && !(group->flags & VoiceFlag::Looping)) {
    float d = (transform.translation - context_.listener.transform.translation).lenApprox();
    if (d > group->maxDistance) return nullptr;  // a one-shot too far away to hear
  }
  const Point3F still{0, 0, 0};
  Voice* share = nullptr;
  Voice* eldest = nullptr;
  int copies = 0;
  auto takeAgain = [&](Voice& v) {
    detachEntity(v);
    v.renew();
    v.setTransform(transform, still);
    v.update();
    return &v;
  };
  for (auto& v : voices_) {
    if (v->name() != name) continue;
    if (v->has(VoiceFlag::Finished)) return takeAgain(*v);
    share = v.get();
    if (v->has(VoiceFlag::Keep) || (v->group().flags & VoiceFlag::Looping)) continue;
    ++copies;
    if (!eldest || v->startTime() < eldest->startTime()) eldest = v.get();
  }
  if (eldest && copies >= kMostCopies && !(group->flags & VoiceFlag::Looping)) {
    eldest->stop();
    return takeAgain(*eldest);
  }
  auto voice = std::make_unique<Voice>(context_);
  if (!voice->init(name, priority, *group, share)) return nullptr;
  voice->setTransform(transform, still);
  voice->update();
  voices_.push_back(std::move(voice));
  return voices_.back().get();
}

uint32_t Manager::play(const std::string& name, float priority, const Group* group,
                       const TMat3F& transform, const Point3F& velocity) {
  plat::CriticalSectionLock hold(lock_);
  if (muted_) return 0;
  Voice* voice = acquireVoice(name, priority, group, transform);
  if (!voice) return 0;
  voice->setTransform(transform, velocity);
  // A one-shot that does not start (silent where it is) is done at once
  // rather than left waiting for a start that never comes.
  if (!voice->start() && !voice->has(VoiceFlag::Keep)) voice->stop();
  current_ = voice;
  return voice->handle();
}

uint32_t Manager::prepareAtListener(const std::string& name, float priority, const Group* group) {
  plat::CriticalSectionLock hold(lock_);
  if (muted_) return 0;
  TMat3F atListener;
  atListener.identity();
  atListener.translation = context_.listener.transform.translation;
  Voice* voice = acquireVoice(name, priority, group, atListener);
  if (!voice) return 0;
  voice->setVolume(getVolumeAdjustment());
  voice->setFlags(VoiceFlag::Keep);
  current_ = voice;
  return voice->handle();
}

uint32_t Manager::play2D(const std::string& name, float priority, const Group* group) {
  TMat3F identity;
  identity.identity();
  return play(name, priority, group, identity, Point3F{0, 0, 0});
}

uint32_t Manager::playNamed(const std::string& name) {
  plat::CriticalSectionLock hold(lock_);
  const SoundRecord* record = findSoundByName(name);
  return play2D(name, record ? record->priority : 1.0f,
                record ? findGroup(record->groupId) : nullptr);
}

uint32_t Manager::playSound(uint32_t soundId) {
  plat::CriticalSectionLock hold(lock_);
  const SoundRecord* record = findSound(soundId);
  return record ? play2D(record->name, record->priority, findGroup(record->groupId)) : 0;
}

uint32_t Manager::playSound2D(uint32_t soundId) { return playSound(soundId); }

uint32_t Manager::playRelative(const std::string& name, float priority, const Group* group,
                               const Point3F& offset) {
  plat::CriticalSectionLock hold(lock_);
  TMat3F at;
  at.identity();
  at.translation = context_.listener.transform.translation + offset;
  return play(name, priority, group, at, Point3F{0, 0, 0});
}

bool Manager::restart() {
  plat::CriticalSectionLock hold(lock_);
  if (!current_) return false;
  // A voice that follows an entity starts where the entity is now, not where
  // the last frame's update left it (or at the listener, before any update).
  if (current_->entity()) followEntity(*current_);
  return current_->start();
}

void Manager::stop() {
  plat::CriticalSectionLock hold(lock_);
  if (current_) current_->pause();
}

void Manager::pause() {
  plat::CriticalSectionLock hold(lock_);
  if (current_) current_->pause();
}

void Manager::release() {
  plat::CriticalSectionLock hold(lock_);
  if (!current_) return;
  current_->clearFlags(VoiceFlag::Keep);
  current_->stop();
  detachEntity(*current_);
  current_ = nullptr;
}

void Manager::setTransform(const TMat3F& transform, const Point3F& velocity) {
  plat::CriticalSectionLock hold(lock_);
  if (current_) current_->setTransform(transform, velocity);
}

void Manager::setVolume(float attenuation) {
  plat::CriticalSectionLock hold(lock_);
  if (current_) current_->setVolume(attenuation);
}

void Manager::setPan(float pan) {
  plat::CriticalSectionLock hold(lock_);
  if (current_) current_->setPan(pan);
}

uint32_t Manager::getWaveRate() {
  plat::CriticalSectionLock hold(lock_);
  return current_ ? current_->waveRate() : 0;
}

void Manager::setFrequency(uint32_t hz) {
  plat::CriticalSectionLock hold(lock_);
  if (current_) current_->setFrequency(hz);
}

void Manager::attachEntity(SoundEntity* entity) {
  plat::CriticalSectionLock hold(lock_);
  if (!current_ || current_->entity() == entity) return;
  detachEntity(*current_);
  current_->setEntity(entity);
  if (!entity) return;
  entity->addSoundReference();
  followEntity(*current_);
}

void Manager::followEntity(Voice& voice) {
  TMat3F at;
  at.identity();
  at.translation = voice.entity()->soundPosition();
  voice.setTransform(at, voice.entity()->soundVelocity());
}

void Manager::setFlags(uint32_t bits) {
  plat::CriticalSectionLock hold(lock_);
  if (current_) current_->setFlags(bits);
}

void Manager::clearFlags(uint32_t bits) {
  plat::CriticalSectionLock hold(lock_);
  if (current_) current_->clearFlags(bits);
}

uint32_t Manager::getFlags() {
  plat::CriticalSectionLock hold(lock_);
  return current_ ? current_->flags() : 0;
}

bool Manager::isPlaying() {
  plat::CriticalSectionLock hold(lock_);
  return current_ && current_->has(VoiceFlag::Playing);
}

bool Manager::isLooping() {
  plat::CriticalSectionLock hold(lock_);
  return current_ && current_->has(VoiceFlag::Looping);
}

bool Manager::isFinished() {
  plat::CriticalSectionLock hold(lock_);
  return !current_ || current_->has(VoiceFlag::Finished);
}

void Manager::setMuted(bool muted) {
  plat::CriticalSectionLock hold(lock_);
  muted_ = muted;
  if (muted) stopAll();
}

bool Manager::isMuted() {
  plat::CriticalSectionLock hold(lock_);
  return muted_;
}

void Manager::stopAll() {
  plat::CriticalSectionLock hold(lock_);
  current_ = nullptr;
  for (auto& v : voices_) v->stop();
}

void Manager::setListener(const TMat3F& transform, const Point3F& velocity) {
  plat::CriticalSectionLock hold(lock_);
  context_.listener.transform = transform;
  context_.listener.velocity = velocity;  // kept; the device is not told
  if (primaryReady_)
    device_->setListener(audioVector(transform.translation), audioVector(row(transform, 2)),
                         audioVector(row(transform, 1)));
  context_.listener.changed = true;
}

void Manager::setMasterAttenuation(float value) {
  plat::CriticalSectionLock hold(lock_);
  masterAttenuation_ = value;
  if (primaryReady_) device_->setMasterVolume(static_cast<int32_t>(std::trunc(value * -10000.f)));
}

float Manager::masterAttenuation() {
  plat::CriticalSectionLock hold(lock_);
  return masterAttenuation_;
}

void Manager::setMaxVoices(int n) {
  plat::CriticalSectionLock hold(lock_);
  voiceLimit_ = std::min(n, 32);
}

int Manager::maxVoices() {
  plat::CriticalSectionLock hold(lock_);
  return voiceLimit_;
}

void Manager::update() {
  plat::CriticalSectionLock hold(lock_);
  for (auto& v : voices_)
    if (v->entity()) followEntity(*v);
  if (!voices_.empty()) {
    current_ = nullptr;
    std::vector<Voice*> order;
    for (auto& v : voices_) order.push_back(v.release());
    safeQSort(order.data(), order.size(), sizeof(Voice*), compareAudibility);
    for (size_t i = 0; i < order.size(); ++i) voices_[i].reset(order[i]);
    // The limit counts the voices kept beyond the first: limit + 1 survive.
    int n = 0;
    for (auto& v : voices_) {
      if (!v->has(VoiceFlag::Playing)) continue;
      if (std::fabs(audibility(*v)) < kNearZero)
        v->pause();
      else if (n > voiceLimit_)
        v->pause();
      else
        ++n;
    }
  }
  context_.listener.right = row(context_.listener.transform, 0);
  for (auto& v : voices_) v->update();
  if (device_) device_->commit();
  context_.listener.changed = false;
}

void Manager::forgetEntity(SoundEntity* entity) {
  if (!entity) return;
  plat::CriticalSectionLock hold(lock_);
  for (auto& v : voices_) {
    if (v->entity() != entity) continue;
    v->setEntity(nullptr);  // the entity is going: its counts are its own business now
    v->clearFlags(VoiceFlag::Keep);
    v->stop();
    if (current_ == v.get()) current_ = nullptr;
  }
  deleteFinished();
}

void Manager::deleteFinished() {
  plat::CriticalSectionLock hold(lock_);
  std::erase_if(voices_, [&](std::unique_ptr<Voice>& v) {
    if (!v->has(VoiceFlag::Finished) || v.get() == current_) return false;
    detachEntity(*v);
    return true;
  });
}

void Manager::refreshAll() {
  plat::CriticalSectionLock hold(lock_);
  for (auto& v : voices_) v->refresh();
}

void Manager::workerPass() {
  deleteFinished();
  refreshAll();
}

Manager::Status Manager::getStatus() {
  plat::CriticalSectionLock hold(lock_);
  Status status;
  status.hardwarePlaying = context_.hardwarePlaying;
  status.softwarePlaying = context_.softwarePlaying;
  status.live = context_.live;
  status.wakeIntervalMs = kWakeIntervalMs;
  status.text = std::to_string(voices_.size()) + ": ";
  for (auto& v : voices_) {
    std::string letters;
    if (v->has(VoiceFlag::Any3D)) letters += '3';
    if (v->has(VoiceFlag::Looping)) letters += 'l';
    if (v->has(VoiceFlag::Playing)) letters += 'P';
    if (v->has(VoiceFlag::Stopped)) letters += 'S';
    if (v->has(VoiceFlag::Paused)) letters += 's';
    if (v->has(VoiceFlag::Finished)) letters += 'X';
    status.text += letters + ' ';
  }
  if (status.text.size() > 230) status.text.resize(230);
  return status;
}

}  // namespace Sfx
