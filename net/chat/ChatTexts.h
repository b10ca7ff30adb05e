#pragma once
// Lines of the game's text table added to the chat log (colour 1), with the
// table's own format and the values it names.

#include "net/chat/Chat.h"
#include "services/texts/Texts.h"

#include <cstdio>

template <typename... Values>
void addChatText(uint32_t number, Values... values) {
  char format[1024];
  loadSimString(number, format, sizeof format);
  if constexpr (sizeof...(Values) == 0) {
    Chat::Add(format, 1);
  } else {
    char text[1024];
    std::snprintf(text, sizeof text, format, values...);
    Chat::Add(text, 1);
  }
}
