#pragma once
// The shell's control types of the interface files (8 and 11-17).

#include <cstdint>

class TBFile;
class TBIButton;
class TBInterface;

inline constexpr uint16_t kKVStringListType = 8;

// The control of a type read from the stream; null for another type.
TBIButton* KVMakeControl(TBInterface* owner, uint16_t type, TBFile* stream);
// Whether KVMakeControl makes the type.
bool KVIsControlType(uint16_t type);
