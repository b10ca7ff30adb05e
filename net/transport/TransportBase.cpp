#include "net/transport/TransportBase.h"

#include "net/browse/Advertiser.h"
#include "net/browse/Browser.h"
#include "net/resolve/SocketRefCount.h"
#include "net/session/Session.h"
#include "net/transport/PacketChecksum.h"
#include "net/transport/SharedClock.h"
#include "platform/Clock.h"
#include "platform/Thread.h"

#include <cstring>

namespace GenNet {
namespace {

enum Stat {
  kPacketsSent = 1,
  kBytesSent,
  kReceived,
  kBytesReceived,
  kUnclaimed,
  kHandedToSocket,
  kHandedToSocketToo
};
constexpr int kLargestTable = 255;

bool validParameters(const NetTransportParams& p) {
  return p.sendRate >= 2 && p.sendRate <= 4096 && p.receiveRate >= 2 && p.receiveRate <= 4096 &&
         p.packetSize >= 256 && p.packetSize <= 512 && p.sizeFraction >= 0.2 &&
         p.sizeFraction <= 1.0;
}

}  // namespace

TransportBase::TransportBase() = default;

TransportBase::~TransportBase() {
  socket_.reset();
  // A browser or advertiser its owner did not release first must not keep
  // pointing here.
  if (browser_) browser_->detachTransport();
  if (advertiser_) advertiser_->detachTransport();
  if (!opened_) return;
  releaseSocketRef();
  for (Session* session : table_) delete session;
}

void TransportBase::release() { delete this; }

int TransportBase::openBase() {
  if (!addSocketRef()) return NetStatus::kNoSockets;
  opened_ = true;
  browser_ = nullptr;
  advertiser_ = nullptr;
  table_.clear();
  reserved_.clear();
  openCount_ = usedSlots_ = 0;
  openList_ = closedList_ = cursor_ = nullptr;
  changes_ = 0;
  instanceId_ = plat::tickMs() ^ plat::currentProcessId();
  setParameters(NetTransportParams{});
  resetStats();
  return NetStatus::kOk;
}

int TransportBase::openSocket(uint16_t port, uint16_t first, uint16_t last) {
  int status = openBase();
  if (status != NetStatus::kOk) return status;
  socket_ = makeDatagramSocket();
  if (!socket_ || !socket_->open()) {
    socket_.reset();
    return NetStatus::kSocketError;
  }
  uint32_t from = port ? port : first;
  uint32_t to = port ? port : last;
  for (uint32_t candidate = from; candidate <= to; ++candidate) {
    plat::SocketResult result = socket_->bind(uint16_t(candidate));
    if (result == plat::SocketResult::Ok) {
      port_ = uint16_t(candidate);
      return NetStatus::kOk;
    }
    if (result != plat::SocketResult::AddressInUse) {
      socket_.reset();
      return NetStatus::kSocketError;
    }
  }
  socket_.reset();
  return NetStatus::kNoFreePort;
}

void TransportBase::setAddressSizes(int addressLength, int packedRecordSize) {
  addressLength_ = addressLength;
  packedRecordSize_ = packedRecordSize;
}

int TransportBase::getStats(uint32_t stats[8]) {
  stats_.copyTo(stats);
  return NetStatus::kOk;
}

int TransportBase::resetStats() {
  stats_.reset();
  return NetStatus::kOk;
}

// Makes the transport's one browser or advertiser, releasing an earlier one.
template <class Made, class Interface>
int TransportBase::makeAttached(Made*& slot, Interface** out) {
  if (slot) slot->release();
  slot = new Made();
  if (!slot->initialise(this)) {
    delete slot;
    slot = nullptr;
    *out = nullptr;
    return NetStatus::kFailed;
  }
  *out = slot;
  return NetStatus::kOk;
}

int TransportBase::createBrowser(NetBrowser** out) { return makeAttached(browser_, out); }

int TransportBase::createAdvertiser(NetAdvertiser** out) { return makeAttached(advertiser_, out); }

int TransportBase::setParameters(NetTransportParams params) {
  if (!validParameters(params)) return NetStatus::kInvalidParameter;
  params_ = params;
  ++changes_;
  // 1000 / 4096 would be 0 ms; the send step divides by the interval.
  sendIntervalMs_ = uint32_t(1000 / params.sendRate);
  if (sendIntervalMs_ == 0) sendIntervalMs_ = 1;
  int limit = int(params.packetSize / params.sizeFraction);
  packetLimit_ = limit > kMaxDatagram ? kMaxDatagram : limit;
  return NetStatus::kOk;
}

void TransportBase::getParameters(NetTransportParams* out) { *out = params_; }

int TransportBase::poll() {
  updateSharedClock();
  if (browser_) {
    browser_->tick();
  } else if (advertiser_) {
    advertiser_->tick();
  }
  receiveStep();
  int status = sendStep();
  if (status != NetStatus::kOk) return status;
  purgeStep();
  return NetStatus::kOk;
}

void TransportBase::receiveStep() {
  if (!socket_) return;
  uint8_t packet[kMaxDatagram];
  for (;;) {
    plat::Ipv4Endpoint sender;
    size_t length = socket_->receiveFrom(packet, sizeof packet, &sender);
    if (length == 0) return;
    ++stats_[kReceived];
    stats_[kBytesReceived] += uint32_t(length);
    ++stats_[kUnclaimed];
    NetAddress from;
    // No datagram of the protocol is larger than 512 bytes.
    if (length > sizeof packet || !fromEndpoint(sender, &from)) continue;
    dispatch(packet, int(length), from);
  }
}

void TransportBase::dispatch(uint8_t* packet, int length, const NetAddress& from) {
  if (length < 3 || !checksumMatches(packet, length)) return;
  uint8_t index = packet[2];
  if (index != kConnectionless) {
    Session* session = sessionAt(index);
    if (!session || session->isClosed() ||
        !sameAddress(session->peerAddress().bytes, from.bytes, addressLength_)) {
      return;
    }
    --stats_[kUnclaimed];
    session->handlePacket(packet, length);
    return;
  }
  if (length < 5) return;
  if (packet[3] == kToBrowser && browser_) {
    --stats_[kUnclaimed];
    browser_->handlePacket(packet, length, from);
  } else if (packet[3] == kToAdvertiser && advertiser_) {
    --stats_[kUnclaimed];
    advertiser_->handlePacket(packet, length, from);
  }
}

void TransportBase::advanceCursor() {
  cursor_ = cursor_ && cursor_->nextInList ? cursor_->nextInList : openList_;
}

int TransportBase::sendStep() {
  uint32_t now = sharedClock();
  if (!cursor_) {
    lastSend_ = now;  // an idle transport starts its first interval when a session comes
    return NetStatus::kOk;
  }
  uint32_t elapsed = now - lastSend_;
  if (elapsed >= 0x7FFFFFFFu) return NetStatus::kOk;
  uint32_t due = elapsed / sendIntervalMs_;
  if (due == 0) return NetStatus::kOk;
  uint32_t most = uint32_t(params_.sendRate / 2);
  if (due > most) {
    due = most;
    lastSend_ = now;
  } else {
    lastSend_ += due * sendIntervalMs_;
  }
  uint8_t packet[kMaxDatagram];
  for (uint32_t i = 0; i < due && cursor_; ++i) {
    Session* start = cursor_;
    int length = 0;
    for (;;) {
      length = cursor_->buildPacket(packet, packetLimit_);
      if (length > 0) break;
      advanceCursor();
      if (cursor_ == start) return NetStatus::kOk;
    }
    Session* sender = cursor_;
    advanceCursor();
    packet[2] = uint8_t(sender->peerIndex());
    if (sendPacket(packet, length, sender->peerAddress()) == NetStatus::kNetworkDown) {
      return NetStatus::kNetworkDown;
    }
  }
  return NetStatus::kOk;
}

void TransportBase::purgeStep() {
  uint32_t now = plat::tickMs();
  Session** link = &closedList_;
  for (Session* session = closedList_; session; session = session->nextInList) {
    if (now - session->closeTime() >= kLingerMs && !isFuture(now, session->closeTime())) {
      *link = session->nextInList;
      table_[size_t(session->localIndex())] = nullptr;
      --usedSlots_;
      delete session;
      return;
    }
    link = &session->nextInList;
  }
}

bool TransportBase::growTable() {
  size_t capacity = table_.empty() ? 1 : (table_.size() + 4) & ~size_t(3);
  if (capacity > kLargestTable) return false;
  table_.resize(capacity, nullptr);
  reserved_.resize(capacity, false);
  return true;
}

int TransportBase::reserveIndex() {
  if (usedSlots_ >= int(table_.size()) && !growTable()) return -1;
  for (size_t i = 0; i < table_.size(); ++i) {
    if (table_[i] || reserved_[i]) continue;
    reserved_[i] = true;
    ++usedSlots_;
    return int(i);
  }
  return -1;
}

void TransportBase::releaseIndex(int index) {
  if (index < 0 || size_t(index) >= reserved_.size() || !reserved_[size_t(index)]) return;
  reserved_[size_t(index)] = false;
  --usedSlots_;
}

void TransportBase::addSession(Session* session, int index) {
  size_t slot = size_t(index);
  if (reserved_[slot]) {
    reserved_[slot] = false;
  } else {
    ++usedSlots_;
  }
  table_[slot] = session;
  session->nextInList = openList_;
  openList_ = session;
  if (!cursor_) cursor_ = session;
  ++openCount_;
  ++changes_;
}

void TransportBase::moveToClosed(Session* session) {
  Session** link = &openList_;
  while (*link && *link != session) link = &(*link)->nextInList;
  if (!*link) return;
  Session* successor = session->nextInList;
  *link = successor;
  if (cursor_ == session) cursor_ = successor ? successor : openList_;
  session->nextInList = closedList_;
  closedList_ = session;
  --openCount_;
  ++changes_;
}

Session* TransportBase::sessionAt(int index) const {
  if (index < 0 || size_t(index) >= table_.size()) return nullptr;
  return table_[size_t(index)];
}

int TransportBase::transmit(uint8_t* packet, int length, const NetAddress& to) {
  stampChecksum(packet, length);
  plat::Ipv4Endpoint endpoint;
  if (!socket_ || !toEndpoint(to, &endpoint)) return NetStatus::kOk;
  plat::SocketResult result = socket_->sendTo(endpoint, packet, size_t(length));
  return result == plat::SocketResult::NetworkDown ? NetStatus::kNetworkDown : NetStatus::kOk;
}

int TransportBase::sendPacket(uint8_t* packet, int length, const NetAddress& to) {
  stats_[kHandedToSocket] += uint32_t(length);
  stats_[kHandedToSocketToo] += uint32_t(length);
  if (transmit(packet, length, to) == NetStatus::kNetworkDown) return NetStatus::kNetworkDown;
  ++stats_[kPacketsSent];
  stats_[kBytesSent] += uint32_t(length);
  return NetStatus::kOk;
}

void TransportBase::sendUncounted(uint8_t* packet, int length, const NetAddress& to) {
  transmit(packet, length, to);
}

}  // namespace GenNet
