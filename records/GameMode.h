#pragma once
// The game mode of the game object's transfer block, which the records
// consult (a network game makes multiplayer pilots and ranks by adjusted kills).

#include <cstdint>

namespace records {

inline constexpr uint32_t kFlyNowGameMode = 1;
inline constexpr uint32_t kNetworkGameMode = 3;

// 1 Fly Now, 3 a network game; 0 until the shell sets one.
uint32_t currentGameMode();
inline bool isNetworkGame() { return currentGameMode() == kNetworkGameMode; }

}  // namespace records
