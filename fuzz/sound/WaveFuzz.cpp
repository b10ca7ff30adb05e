// Feeds any bytes to the wave check and, when they pass, plays them through
// the sound manager on a recording device: as a static voice and as looping
// and one-shot streams, with the play cursor moving. Nothing may read
// outside the bytes or divide by zero.
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "services/sound/SfxManager.h"
#include "tests/services/sound/SfxFakes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Sfx::Wave wave;
  if (Sfx::parseWave(data, size, wave) != Sfx::WaveStatus::Ok) return 0;
  if (wave.samples < data || wave.samples + wave.sampleBytes > data + size) std::abort();

  auto bytes = std::make_shared<const std::string>(reinterpret_cast<const char*>(data), size);
  auto log = std::make_shared<sfxtest::DeviceLog>();
  Sfx::Manager manager;
  manager.setSoundSource([bytes](const std::string&) { return Sfx::soundBytesOf(bytes); });
  if (!manager.attachDevice(std::make_unique<sfxtest::FakeDevice>(log, false), false)) std::abort();
  manager.restorePrimary();
  const uint32_t flags[] = {0, Sfx::VoiceFlag::Streaming | Sfx::VoiceFlag::Looping,
                            Sfx::VoiceFlag::Streaming};
  TMat3F at;
  at.identity();
  for (uint32_t g = 0; g < 3; ++g) {
    Sfx::Group group;
    group.id = g;
    group.flags = flags[g];
    manager.addGroup(group);
    manager.play("fuzz" + std::to_string(g) + ".wav", 1.0f, manager.findGroup(g), at,
                 Point3F{0, 0, 0});
  }
  for (int pass = 0; pass < 8; ++pass) {
    for (auto& buffer : log->buffers)
      if (buffer->desc.size)
        buffer->position = (buffer->position + buffer->desc.size / 3 + 1) % buffer->desc.size;
    manager.workerPass();
    manager.update();
  }
  manager.shutdown();
  return 0;
}
