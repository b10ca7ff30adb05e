#include "shell/campaign/ShellMessage.h"

#include "toolbox/base/TBError.h"

namespace campaign {

namespace {
MessageSink currentSink = nullptr;
}

void ShowMessage(const char* text) {
  if (!text) return;
  if (currentSink)
    currentSink(text);
  else
    TBDebugPrintf("%s\n", text);
}

MessageSink SetMessageSink(MessageSink sink) {
  MessageSink previous = currentSink;
  currentSink = sink;
  return previous;
}

}  // namespace campaign
