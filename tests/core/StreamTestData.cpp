#include "tests/core/StreamTestData.h"

#include <random>
#include <string>

namespace streamtest {

std::vector<uint8_t> textBytes(size_t size, uint32_t seed) {
  static const char* const words[] = {
      "the",       "squadron", "took",     "off",        "from",   "Malta",   "at",
      "dawn",      "and",      "climbed",  "towards",    "the",    "convoy",  "while",
      "Hurricane", "fighters", "of",       "No.",        "261",    "engaged", "Italian",
      "bombers",   "over",     "Valletta", "harbour",    "sea",    "wind",    "altitude",
      "12,000",    "feet",     "heading",  "north-east", "engine", "fuel",    "ammunition"};
  std::mt19937 random(seed);
  std::vector<uint8_t> out;
  out.reserve(size + 16);
  while (out.size() < size) {
    std::string word = words[random() % (sizeof words / sizeof words[0])];
    out.insert(out.end(), word.begin(), word.end());
    unsigned r = random() % 16;
    out.push_back(r == 0 ? '\n' : r == 1 ? ',' : ' ');
  }
  out.resize(size);
  return out;
}

std::vector<uint8_t> imageBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> out(size);
  for (size_t i = 0; i < size; ++i) {
    size_t x = i % 256, y = i / 256;
    unsigned value = unsigned((x / 16 + y / 16) % 8) * 16 + unsigned((x * y / 64) % 4);
    if (random() % 32 == 0) {
      value += random() % 3;
    }
    out[i] = uint8_t(value);
  }
  return out;
}

std::vector<uint8_t> randomBytes(size_t size, uint32_t seed) {
  std::mt19937 random(seed);
  std::vector<uint8_t> out(size);
  for (auto& b : out) {
    b = uint8_t(random());
  }
  return out;
}

std::vector<uint8_t> mixedBytes(size_t size, uint32_t seed) {
  std::vector<uint8_t> out;
  out.reserve(size);
  uint32_t piece = 0;
  while (out.size() < size) {
    size_t length = 20000 + (seed * 7919 + piece * 104729) % 60000;
    std::vector<uint8_t> part = piece % 3 == 0   ? textBytes(length, seed + piece)
                                : piece % 3 == 1 ? imageBytes(length, seed + piece)
                                                 : randomBytes(length, seed + piece);
    out.insert(out.end(), part.begin(), part.end());
    ++piece;
  }
  out.resize(size);
  return out;
}

}  // namespace streamtest

#include <cstring>
#include <memory>

#include "Core/code/LZHRStream.h"
#include "Core/code/LZHWStream.h"
#include "Core/code/MemRWStream.h"
#include "Core/code/RLERStream.h"
#include "Core/code/RLEWStream.h"

namespace streamtest {

bool GrowingStream::setPosition(uint32_t position) {
  if (!seekable_ && position != cursor_) {
    status_ = IllegalOperation;
    return false;
  }
  if (status_ == EndOfStream) {
    status_ = Ready;
  }
  cursor_ = position;
  return status_ == Ready;
}

int32_t GrowingStream::getCapability(int32_t query) {
  switch (query) {
    case CanWrite:
    case CanRead: return 1;
    case CanSetPosition: return seekable_ ? 1 : 0;
    default: return 0;
  }
}

bool GrowingStream::write(uint32_t size, const void* data) {
  if (status_ != Ready) {
    return false;
  }
  if (cursor_ + size > limit_) {
    status_ = Unavailable;
    return false;
  }
  if (cursor_ + size > bytes.size()) {
    bytes.resize(cursor_ + size);
  }
  if (size != 0) {
    std::memcpy(bytes.data() + cursor_, data, size);
  }
  cursor_ += size;
  return true;
}

bool GrowingStream::read(uint32_t size, void* buffer) {
  if (status_ != Ready) {
    return false;
  }
  size_t left = cursor_ < bytes.size() ? bytes.size() - cursor_ : 0;
  size_t n = size < left ? size : left;
  if (n != 0) {
    std::memcpy(buffer, bytes.data() + cursor_, n);
  }
  cursor_ += n;
  if (n < size) {
    status_ = EndOfStream;
    return false;
  }
  return true;
}

namespace {
template <class Writer>
std::vector<uint8_t> encodeWith(const std::vector<uint8_t>& input, size_t piece) {
  GrowingStream sink;
  auto writer = std::make_unique<Writer>(&sink);
  size_t step = piece == 0 ? (input.empty() ? 1 : input.size()) : piece;
  for (size_t at = 0; at < input.size(); at += step) {
    size_t n = input.size() - at < step ? input.size() - at : step;
    writer->write(uint32_t(n), input.data() + at);
  }
  writer->flush();
  return sink.bytes;
}

template <class Reader>
bool decodeWith(const std::vector<uint8_t>& code, size_t size, std::vector<uint8_t>* out) {
  // An allocation of exactly the code's size, so that a read past it shows.
  std::unique_ptr<uint8_t[]> exact(new uint8_t[code.size() == 0 ? 1 : code.size()]);
  if (!code.empty()) {
    std::memcpy(exact.get(), code.data(), code.size());
  }
  MemRWStream source(uint32_t(code.size()), exact.get());
  auto reader = std::make_unique<Reader>(&source);
  out->assign(size, 0);
  return reader->read(uint32_t(size), out->data());
}
}  // namespace

std::vector<uint8_t> lzhEncode(const std::vector<uint8_t>& input, size_t piece) {
  return encodeWith<LZHWStream>(input, piece);
}

std::vector<uint8_t> rleEncode(const std::vector<uint8_t>& input, size_t piece) {
  return encodeWith<RLEWStream>(input, piece);
}

bool lzhDecode(const std::vector<uint8_t>& code, size_t size, std::vector<uint8_t>* out) {
  return decodeWith<LZHRStream>(code, size, out);
}

bool rleDecode(const std::vector<uint8_t>& code, size_t size, std::vector<uint8_t>* out) {
  return decodeWith<RLERStream>(code, size, out);
}

}  // namespace streamtest
