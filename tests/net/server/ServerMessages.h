#pragma once
// Messages only a game server sends and the program has no sender for,
// built the way the program's own builders build theirs.

#include "net/messages/NetMsg.h"

#include <cstdint>

namespace testserver {

int buildGameOver(uint8_t* payload, uint32_t reason, uint32_t value);
int buildWeatherChange(uint8_t* payload, int8_t level);
int buildInactivePlayers(uint8_t* payload, const NetMsg::PlayerRecord* records, int count);

}  // namespace testserver
