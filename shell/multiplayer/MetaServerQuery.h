#pragma once
// Asks directory servers ("TCP:host:port") over TCP for the addresses of the
// games they list. Runs on the shell's thread and blocks it, but never for
// more than the time-out a server: a dead server cannot hang the shell.

#include <cstdint>
#include <string>
#include <vector>

namespace KVShell {

class MetaServerQuery {
 public:
  static constexpr uint32_t kServerTimeoutMs = 2000;  // connect to last byte, per server
  static constexpr int kMostGameAddresses = 64;

  // Asks every server in order; the total entry count of the replies accepted.
  int query(const std::vector<std::string>& servers);

  // The address text of entry `index`, counting across the replies in server
  // order; empty for a sub-directory or past the entries.
  std::string entryText(int index) const;

  // The entries' texts that the browser may query: "UDP:" texts with a
  // dotted address and a port, at most kMostGameAddresses. A listing comes
  // from outside, so it never makes the shell look a name up.
  std::vector<std::string> gameAddresses() const;

  void release() { replies_.clear(); }
  size_t serverCount() const { return replies_.size(); }

 private:
  // One server's reply, empty when it gave nothing usable.
  std::vector<uint8_t> askServer(const std::string& server) const;

  std::vector<std::vector<uint8_t>> replies_;
};

// "TCP:host:port" (any case): false for any other text or a port outside 1-65535.
bool parseMetaServerText(const std::string& text, std::string* host, uint16_t* port);
// "UDP:a.b.c.d:port" (any case) with a port of 1-65535.
bool isDottedUdpAddress(const std::string& text);

}  // namespace KVShell
