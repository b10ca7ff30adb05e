#pragma once
// The shell's network objects while a game is found and its lobby is up:
// the transport, the browser (until a session is made) and the session. The
// Game Finder makes them; the Ready Room takes the session over and hands
// session and transport to the program when the flight starts.

class NetTransport;
class NetBrowser;
class NetSession;

namespace KVShell {

struct ShellNetwork {
  NetTransport* transport = nullptr;
  NetBrowser* browser = nullptr;
  NetSession* session = nullptr;
};

ShellNetwork& shellNetwork();

}  // namespace KVShell
