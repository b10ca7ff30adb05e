#pragma once
// The input event: what the devices post, what the remap contexts rewrite
// and what the handlers receive. 24 bytes, as the records of the queue are.

#include <bit>
#include <cstdint>

struct InputEvent {
  uint32_t code = 0;   // raw device code, or after remapping a game event id
  uint32_t time = 0;   // milliseconds
  uint32_t flags = 0;  // modifier and press/release bits (InputCodes.h)
  float value = 0.0f;
  uint32_t key = 0;        // virtual-key code; mouse events: the normalised x as f32
  uint32_t character = 0;  // low byte the character; mouse events: the normalised y as f32

  void setPointer(float x, float y) {
    key = std::bit_cast<uint32_t>(x);
    character = std::bit_cast<uint32_t>(y);
  }
  float pointerX() const { return std::bit_cast<float>(key); }
  float pointerY() const { return std::bit_cast<float>(character); }
};

static_assert(sizeof(InputEvent) == 24);
