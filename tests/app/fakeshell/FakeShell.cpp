// A shell library that asks for a flight at once, with wind level 3. It
// links none of the program's libraries.
#include "records/ProcessShellLoop.h"
#include "records/TransData.h"

extern "C" bool ProcessShellLoop(TransData* data) {
  data->weather = 3;
  data->quitRequested = 0;
  return true;
}
