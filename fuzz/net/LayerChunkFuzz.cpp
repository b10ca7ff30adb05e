// Message-layer and update-layer chunks straight into the layers, between
// the chunks the layers write themselves: sequence numbers, gap reports and
// acknowledgements from a hostile peer, and full rings.

#include "net/layers/MessageLayer.h"
#include "net/layers/UpdateLayer.h"
#include "net/session/Session.h"
#include "platform/Clock.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace {
uint32_t fakeNow = 100000;
uint32_t fakeTick() { return fakeNow; }
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  plat::setTickSource(fakeTick);
  GenNet::Session session;
  GenNet::MessageLayer messages(&session);
  GenNet::UpdateLayer updates(&session);
  messages.setReceiveBufferSize(512);
  updates.setReceiveBufferSize(512);
  messages.setKeepAliveInterval(100);
  size_t at = 0;
  uint8_t chunk[2 + 255];
  uint8_t out[512];
  while (at < size) {
    uint8_t op = data[at++];
    if (op < 32) {  // the application sends a message
      NetMessageSlot* slot = messages.allocMessage();
      if (slot) {
        slot->length = uint8_t(op * 7);
        messages.send(slot, nullptr);
      }
    } else if (op < 64) {  // a packet is built
      int space = 3 + op * 6;
      for (int off = 0; off < space - 2;) {
        int written = messages.writeChunk(out + off, space - off);
        if (written == 0) break;
        off += written;
      }
      fakeNow += uint32_t(op) * 40;
    } else if (op < 72) {
      const uint8_t* received;
      int length;
      messages.receive(&received, &length);
      updates.receive(&received, &length);
      if (op == 70) updates.skipToNewest();
      if (op == 71) messages.discardUnsent();
    } else {  // a chunk from the peer: length byte, flags, body
      if (at + 2 > size) break;
      uint8_t length = data[at];
      size_t body = std::min<size_t>(length, size - at - 2);
      std::memset(chunk, 0, sizeof chunk);
      chunk[0] = uint8_t(body);
      chunk[1] = data[at + 1];
      std::memcpy(chunk + 2, data + at + 2, body);
      at += 2 + body;
      if (chunk[1] & 0x40) {
        updates.handleChunk(chunk);
      } else {
        messages.handleChunk(chunk);
      }
    }
  }
  return 0;
}
