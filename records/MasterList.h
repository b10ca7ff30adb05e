#pragma once
// The rule the pilot, squadron and flight lists share. Of all lists of one
// kind at most one is the master list: it alone creates and deletes that
// kind's records, and counts those alive; every other list only refers to
// records the master owns, so its reset merely forgets them.
//
// Only the lists' own sources include this: the role and the count live in
// the program, once per kind.

#include "records/RecordLog.h"

#include <cstdint>
#include <new>
#include <utility>

namespace records {

template <typename List, typename Record>
class MasterList {
 public:
  // Gives `list` the role (its flag set; refused with a log line naming the
  // kind while another list holds it) or takes the role away; the holder
  // alone hands it back, so a list giving up a role it never had changes
  // only its own flag.
  static bool set(const List* list, uint8_t& flag, bool master, const char* kind) {
    if (master) {
      if (holder_ == list) return true;
      if (holder_) {
        logRecordError("a second master %s list was refused", kind);
        return false;
      }
      holder_ = list;
      flag = 1;
      return true;
    }
    if (holder_ == list) holder_ = nullptr;
    flag = 0;
    return true;
  }
  // A list that goes away hands the role back, so a later list can take it.
  static void release(const List* list) {
    if (holder_ == list) holder_ = nullptr;
  }

  // A new record for the master (null for another list or without memory).
  template <typename... Args>
  static Record* create(uint8_t flag, Args&&... args) {
    if (!flag) return nullptr;
    Record* record = new (std::nothrow) Record(std::forward<Args>(args)...);
    if (record) ++live_;
    return record;
  }
  // Counts a record the master built itself (from a loaded block).
  static void adopt() { ++live_; }
  // Deletes a record of the master's; false for another list, a null
  // record, or when no record is alive.
  static bool destroy(uint8_t flag, Record* record) {
    if (!flag || !record || live_ == 0) return false;
    delete record;
    --live_;
    return true;
  }
  // The master's part of a reset: while the list's `count` is above 0,
  // `takeOut` removes a record from the list and returns it (a null entry
  // too), and `erase` deletes it.
  template <typename TakeOut, typename Erase>
  static void eraseAll(uint8_t flag, const uint32_t& count, TakeOut takeOut, Erase erase) {
    if (!flag) return;
    while (count > 0) erase(takeOut());
  }

  static uint32_t live() { return live_; }

 private:
  static inline const List* holder_ = nullptr;
  static inline uint32_t live_ = 0;
};

}  // namespace records
