#include "shell/dialogs/MessageBox.h"

#include <cstring>

#include "shell/strings/ShellStrings.h"

namespace shell {

namespace {

struct Box {
  MessageBoxRunner runner = nullptr;
  int32_t kind = kMessageOk;
  char text[kMessageTextMax + 1] = {};
  int32_t answer = 0;
};

Box& box() {
  static Box b;
  return b;
}

}  // namespace

void SetMessageBoxRunner(MessageBoxRunner runner) { box().runner = runner; }

int32_t ShowMessage(int32_t kind, const char* text) {
  if (!text || (kind != kMessageOk && kind != kMessageYesNo)) return kNoMessageBox;
  Box& b = box();
  b.kind = kind;
  std::strncpy(b.text, text, kMessageTextMax);
  b.text[kMessageTextMax] = '\0';
  // A box closed without its buttons must not repeat an earlier box's answer.
  b.answer = kind == kMessageYesNo ? kAnswerNo : kAnswerOk;
  if (!b.runner || !b.runner()) return kNoMessageBox;
  return b.answer;
}

int32_t ShowMessageId(int32_t kind, int32_t stringId) {
  char text[kMessageTextMax + 1];
  if (GetShellString(stringId, text, sizeof text) == 0) return kNoMessageBox;
  return ShowMessage(kind, text);
}

int32_t MessageBoxKind() { return box().kind; }
const char* MessageBoxText() { return box().text; }

bool MessageBoxAnswer(int32_t controlId) {
  Box& b = box();
  switch (controlId) {
    case kOkButtonId: b.answer = kAnswerOk; return true;
    case kYesButtonId: b.answer = kAnswerYes; return true;
    case kNoButtonId: b.answer = kAnswerNo; return true;
    default: return false;
  }
}

}  // namespace shell
