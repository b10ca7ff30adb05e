#pragma once
// What a flight of a network game takes in each frame: the blocks of the
// other players' aircraft states, and the watch on a server gone silent.

#include <cstddef>
#include <cstdint>
#include <functional>

// More than this long without a message from the server while flying: the
// player is told, once for each silence.
inline constexpr uint32_t kServerSilenceMs = 20000;

class ServerSilenceWatch {
 public:
  // True in the one frame that finds the server silent past the limit; a
  // message in between starts the watch again.
  bool update(bool flying, uint32_t msSinceLastMessage);
  bool reported() const { return reported_; }

 private:
  bool reported_ = false;
};

// One update block: a 16-bit count, then that many records of a pilot id
// and 21 bytes of state. Each record goes to `apply`; a block whose count
// does not fit its length is refused whole (-1), else the records' count.
inline constexpr size_t kNetStateRecordSize = 22;
using NetStateApply = std::function<void(uint8_t pilotId, const uint8_t* state)>;
int applyNetStateBlock(const uint8_t* block, size_t length, const NetStateApply& apply);
