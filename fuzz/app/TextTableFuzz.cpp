// Any bytes as the text table: a refused table leaves what the caller held;
// an accepted one holds only well-formed UTF-8 and comes back the same from
// its own encoding.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "Core/code/Utf8.h"
#include "services/texts/TextsFormat.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const TextTable held = {{1, "held"}};
  TextTable texts = held;
  std::string error;
  if (!decodeTextTable(data, size, texts, &error)) {
    if (texts != held || error.empty()) __builtin_trap();
    return 0;
  }
  for (const auto& entry : texts) {
    if (!isValidUtf8(entry.second)) __builtin_trap();
  }
  const std::vector<uint8_t> bytes = encodeTextTable(texts);
  TextTable again;
  if (!decodeTextTable(bytes.data(), bytes.size(), again, &error) || again != texts)
    __builtin_trap();
  return 0;
}
