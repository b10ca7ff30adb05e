#include "net/messages/NetMsg.h"

namespace NetMsg {

NetSession* Wrap::pNetSession = nullptr;
void* Wrap::pPlayerStub = nullptr;

void Wrap::classSetup(NetSession* session, void* playerStub) {
  pNetSession = session;
  pPlayerStub = playerStub;
}

Wrap Wrap::allocMsg() {
  NetMessageLayer* layer = pNetSession ? pNetSession->getMessageLayer() : nullptr;
  NetMessageSlot* slot = layer ? layer->allocMessage() : nullptr;
  return slot ? Wrap(layer, slot) : Wrap(nullptr, nullptr);
}

void Wrap::release() {
  if (pNetSession) pNetSession->close();
  pNetSession = nullptr;
}

bool Wrap::send(int length) {
  if (!slot_) return false;
  if (length <= 0 || length > kPayloadSize) {
    layer_->cancelMessage(slot_);
    slot_ = nullptr;
    return false;
  }
  slot_->length = uint8_t(length);
  const bool queued = layer_->send(slot_, nullptr) == NetStatus::kOk;
  slot_ = nullptr;
  return queued;
}

bool Wrap::broadcast(int) {
  if (slot_) layer_->cancelMessage(slot_);
  slot_ = nullptr;
  return false;
}

}  // namespace NetMsg
