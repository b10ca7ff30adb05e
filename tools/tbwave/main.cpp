// tbwave: the shell's compressed "TBW1" waves (IMA ADPCM, four bits a
// sample) from plain PCM wave files, and plain waves back from them.
//
//   tbwave pack INPUT.wav OUTPUT.wav
//   tbwave unpack INPUT.wav OUTPUT.wav

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "platform/File.h"
#include "toolbox/base/TBMemory.h"
#include "toolbox/sound/TBSoundDevice.h"
#include "toolbox/sound/TBWave.h"
#include "tools/common/ReadFile.h"

namespace {

constexpr const char* kUsage = "usage: tbwave pack|unpack INPUT.wav OUTPUT.wav\n";

// The output is handed over as one complete buffer, so pack and unpack must have finished
// converting before they call this.
bool writeBytes(const char* path, const std::vector<uint8_t>& bytes) {
  return plat::replaceFileAtomically(path, bytes.data(), bytes.size());
}

// The whole input is in memory before anything is written, and each failure returns 1 ahead of the
// write, leaving the output path untouched.
int pack(const char* input, const char* output) {
  std::string bytes;
  if (!tools::readFile(input, bytes)) {
    std::fprintf(stderr, "tbwave: cannot read %s\n", input);
    return 1;
  }
  const auto* image = reinterpret_cast<const uint8_t*>(bytes.data());
  const std::vector<uint8_t> packed = TBCompressWave(image, bytes.size());
  // An empty result is the only sign that TBCompressWave refused the input, so it has to be caught
  // before the write.
  if (packed.empty()) {
    std::fprintf(stderr,
                 "tbwave: %s is no canonical PCM wave (44-byte header, 8 or 16 bits, "
                 "one or two channels)\n",
                 input);
    return 1;
  }
  if (!writeBytes(output, packed)) {
    std::fprintf(stderr, "tbwave: cannot write %s\n", output);
    return 1;
  }
  return 0;
}

// ReadWave yields one buffer, a header of kTBWaveHeaderSize bytes followed by the samples; a null
// pointer means failure. The buffer belongs to this function until TBFree.
int unpack(const char* input, const char* output) {
  uint8_t* image = TBSound::ReadWave(input, 0);
  if (!image) {
    std::fprintf(stderr, "tbwave: %s is no wave the shell reads\n", input);
    return 1;
  }
  TBWaveHeader header;
  TBReadWaveHeader(image, kTBWaveHeaderSize, &header);
  const std::vector<uint8_t> plain = TBBuildWave(header.channels, header.rate, header.bits,
                                                 image + kTBWaveHeaderSize, header.dataSize);
  // The new wave sits in a vector of its own, so the source buffer can go here, ahead of the write
  // and its early return.
  TBFree(image);
  if (!writeBytes(output, plain)) {
    std::fprintf(stderr, "tbwave: cannot write %s\n", output);
    return 1;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 2 && (std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "-h") == 0)) {
    std::printf(
        "%s"
        "pack:   writes a PCM wave as a \"TBW1\" wave: the same 44-byte header\n"
        "        (the first word \"TBW1\") and one IMA ADPCM stream, two samples a byte.\n"
        "unpack: writes the PCM that the shell decodes from a \"TBW1\" or plain wave.\n",
        kUsage);
    return 0;
  }
  // The program name counts too, so a mode and two paths make 4. Bad usage exits with 2, a failed
  // conversion with 1.
  if (argc != 4) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  if (std::strcmp(argv[1], "pack") == 0) return pack(argv[2], argv[3]);
  if (std::strcmp(argv[1], "unpack") == 0) return unpack(argv[2], argv[3]);
  std::fputs(kUsage, stderr);
  return 2;
}
