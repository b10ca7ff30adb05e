#pragma once
// Message boxes: an SDL2 box where there is a display; without one the text
// goes to standard error and the default answer (the first button) comes
// back at once, so a headless run never waits on a box.

#include <functional>
#include <string_view>

namespace plat {

enum class MessageBoxButtons { Ok, OkCancel, RetryCancel, YesNo, YesNoCancel, AbortRetryIgnore };
enum class MessageBoxAnswer { Ok, Cancel, Retry, Yes, No, Abort, Ignore };
enum class MessageBoxIcon { None, Error, Warning, Information };

MessageBoxAnswer showMessageBox(std::string_view text, std::string_view caption,
                                MessageBoxButtons buttons,
                                MessageBoxIcon icon = MessageBoxIcon::None);

// Tests answer boxes with a handler; an empty handler restores the default.
using MessageBoxHandler = std::function<MessageBoxAnswer(
    std::string_view text, std::string_view caption, MessageBoxButtons)>;
void setMessageBoxHandler(MessageBoxHandler handler);

// The answer of a box closed without a choice (Escape or the close button).
MessageBoxAnswer escapeAnswer(MessageBoxButtons buttons);
// The first button, which a box without a display answers.
MessageBoxAnswer defaultAnswer(MessageBoxButtons buttons);

}  // namespace plat
