#pragma once
// The shell's message box: an OK box or a Yes/No box with one text, shown
// modally through "MessageBox.tbi". The box's buttons answer through
// MessageBoxAnswer; the window side that shows the interface is bound with
// SetMessageBoxRunner.

#include <cstdint>

namespace shell {

inline constexpr int32_t kMessageOk = 0;     // an OK button
inline constexpr int32_t kMessageYesNo = 4;  // Yes and No buttons

inline constexpr int32_t kAnswerOk = 1;
inline constexpr int32_t kAnswerYes = 6;
inline constexpr int32_t kAnswerNo = 7;
inline constexpr int32_t kNoMessageBox = -1;

inline constexpr int32_t kMessageTextMax = 1024;

// The question of the screens that keep changes: "Do you want to save your
// changes?"
inline constexpr int32_t kSaveQuestionText = 276;

// The box's controls in "MessageBox.tbi".
inline constexpr int32_t kOkLayoutId = 50000;
inline constexpr int32_t kOkButtonId = 50001;
inline constexpr int32_t kYesNoLayoutId = 50002;
inline constexpr int32_t kYesButtonId = 50003;
inline constexpr int32_t kNoButtonId = 50004;
inline constexpr int32_t kMessageTextId = 50005;

// Shows the box modally and returns when it ends; false when the
// interface could not be loaded.
using MessageBoxRunner = bool (*)();
void SetMessageBoxRunner(MessageBoxRunner runner);

// kAnswerOk, kAnswerYes or kAnswerNo; a Yes/No box ended without its Yes
// button counts as No. kNoMessageBox for a null text, a kind other than the
// two, or a box that could not be shown.
int32_t ShowMessage(int32_t kind, const char* text);
// The same with a text of the shell's table; kNoMessageBox without it.
int32_t ShowMessageId(int32_t kind, int32_t stringId);

// What the box being shown asks.
int32_t MessageBoxKind();
const char* MessageBoxText();

// A control of the box was used: true when it is one of its buttons, which
// ends the box with its answer.
bool MessageBoxAnswer(int32_t controlId);

}  // namespace shell
