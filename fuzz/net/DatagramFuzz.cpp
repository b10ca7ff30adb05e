// Datagrams from a session's peer: the receive checks, the chunk walk and
// whatever the chunks reach (control, message and update layers), then the
// packets the session builds in answer.

#include "fuzz/net/FuzzNetwork.h"
#include "net/session/Session.h"
#include "net/transport/TransportBase.h"
#include "platform/Clock.h"

#include <cstddef>
#include <cstdint>

namespace {
uint32_t fakeNow = 100000;
uint32_t fakeTick() { return fakeNow; }
int produce(uint8_t* buffer, int space, NetSession*, void*) {
  std::memset(buffer, 0x5A, size_t(space / 2));
  return space / 2;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  plat::setTickSource(fakeTick);
  fuzznet::installFuzzSockets();
  NetTransport* opened = nullptr;
  if (getNetTransportAuthority()->createTransport(&opened, "UDP", 0) != 0) return 0;
  auto* transport = static_cast<GenNet::TransportBase*>(opened);
  auto* session = new GenNet::Session();
  int index = transport->reserveIndex();
  session->initialise(transport, index, 3,
                      GenNet::inetAddress(fuzznet::kPeer.address, fuzznet::kPeer.port));
  session->createMessageLayer();
  session->createUpdateLayer();
  session->getUpdateLayer()->addProducer(produce, nullptr, false);
  NetMessageSlot* slot = session->getMessageLayer()->allocMessage();
  slot->length = 20;
  session->getMessageLayer()->send(slot, nullptr);
  bool fixChecksum = data[0] & 1;
  fuzznet::queueDatagrams(data + 1, size - 1, fixChecksum, {0, 0, uint8_t(index)});
  for (int i = 0; i < 8; ++i) {
    transport->poll();
    fakeNow += 150;
    const uint8_t* received;
    int length;
    while (session->getMessageLayer()->receive(&received, &length) == 0) {}
    while (session->getUpdateLayer()->receive(&received, &length) == 0) {}
  }
  fuzznet::FuzzSocket::queue().clear();
  transport->release();
  return 0;
}
