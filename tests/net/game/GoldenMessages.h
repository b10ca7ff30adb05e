#pragma once
// One message of every type, built from fixed arguments, with the bytes it
// must have on the wire (written out by hand from the layouts). The test
// server's tests decode the same messages.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace gametest {

struct GoldenMessage {
  uint32_t type;
  std::function<int(uint8_t*)> build;
  std::string bytes;  // hex
};

const std::vector<GoldenMessage>& goldenMessages();

}  // namespace gametest
