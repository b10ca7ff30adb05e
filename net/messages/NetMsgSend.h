#pragma once
// The common body of the senders: a slot, the payload built into it, sent.

#include "net/messages/NetMsg.h"

namespace NetMsg {

template <typename Build>
bool sendBuilt(bool broadcast, Build build) {
  Wrap wrap = Wrap::allocMsg();
  if (!wrap) return false;
  const int length = build(wrap.getpMsg());
  return broadcast ? wrap.broadcast(length) : wrap.send(length);
}

template <typename Build>
bool sendBuilt(Build build) {
  return sendBuilt(false, build);
}

}  // namespace NetMsg
