#pragma once
// The game mode of the program's transfer block, which the records consult
// (a network game makes multiplayer pilots and ranks by adjusted kills).

#include <cstdint>

namespace records {

inline constexpr uint32_t kFlyNowGameMode = 1;
inline constexpr uint32_t kNetworkGameMode = 3;

// The game mode of the current transfer block; 0 when there is none.
uint32_t currentGameMode();
inline bool isNetworkGame() { return currentGameMode() == kNetworkGameMode; }

}  // namespace records
