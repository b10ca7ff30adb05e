#include "toolbox/sound/TBWaveBuffer.h"

#include "toolbox/sound/TBWave.h"

std::unique_ptr<plat::AudioBuffer> TBMakeWaveBuffer(plat::AudioDevice& device, const uint8_t* image,
                                                    uint32_t* pcmBytes) {
  TBWaveHeader header;
  if (!image || !TBReadWaveHeader(image, kTBWaveHeaderSize, &header) || header.dataSize == 0)
    return nullptr;
  plat::AudioBufferDesc desc;
  desc.format = {header.rate, header.bits, header.channels};
  desc.size = header.dataSize;
  std::unique_ptr<plat::AudioBuffer> buffer = device.createBuffer(desc);
  if (!buffer || !buffer->write(0, image + kTBWaveHeaderSize, header.dataSize)) return nullptr;
  if (pcmBytes) *pcmBytes = header.dataSize;
  return buffer;
}
