#pragma once
// The process-wide count of socket users: transports hold one reference each
// while open, the shell's server query one while it runs.

namespace GenNet {

bool addSocketRef();
void releaseSocketRef();
bool socketsCanLoad();
int socketRefCount();
// Tests: makes the next starts fail (true) or succeed again (false).
void setSocketsUnavailable(bool unavailable);

}  // namespace GenNet
