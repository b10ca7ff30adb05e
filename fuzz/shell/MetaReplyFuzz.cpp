// Directory listing replies of any bytes: the header check and the entry
// walk never read past the reply.

#include "shell/multiplayer/MetaServerReply.h"

#include <cstddef>
#include <cstdint>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // An exact copy, so that a read one byte past the reply is caught.
  const std::vector<uint8_t> reply(data, data + size);
  if (reply.size() >= 4) (void)KVShell::metaReplyLength(reply.data());
  (void)KVShell::metaReplyEntryCount(reply.data(), reply.size());
  const std::vector<std::string> all = KVShell::metaReplyAddresses(reply.data(), reply.size());
  for (int index : {0, 1, 2, int(all.size()), int(all.size()) + 1})
    (void)KVShell::metaReplyEntryAddress(reply.data(), reply.size(), index);
  return 0;
}
