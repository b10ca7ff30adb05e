#pragma once
// Every message the campaign code shows the user goes through one function,
// so that the shell's frame can put it in its message box and tests can
// record it. Without a sink the text goes to the debug output.

namespace campaign {

using MessageSink = void (*)(const char* text);

void ShowMessage(const char* text);
MessageSink SetMessageSink(MessageSink sink);  // the previous sink; null restores the default

}  // namespace campaign
