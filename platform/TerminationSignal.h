#pragma once
// SIGTERM, SIGINT and SIGHUP asked of the program: the first of them sets a
// request that every loop of the program looks at, so that it ends as its
// Quit does, writing what it saves on the main thread; a second one ends the
// process at once, as the signal's default does. The handler writes one byte
// to a pipe and nothing else, so that a wait (waitMessage) wakes at once.

namespace plat {

// Installs the handlers; false when one could not be installed.
bool watchTerminationSignals();

// True once one of the signals came.
bool terminationRequested();

// Waits up to `ms` milliseconds, less when a signal comes.
void sleepUnlessTerminated(unsigned ms);

}  // namespace plat
