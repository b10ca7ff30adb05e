#pragma once
// The global hotspot list and the state of its passes, shared by the
// hotspot code alone.

#include "toolbox/hotspots/TBHotspot.h"

struct TBHotspotList {
  static TBHotspot* head;
  static TBHotspot* tail;
  static TBHotspot* captured;
  static uint32_t focus;
  static bool changed;
  // The hotspot being processed or drawn, and whether a hook removed it (the
  // cursor then stands on the one before it).
  static TBHotspot* passCursor;
  static bool cursorRemoved;

  static TBHotspot*& nextOf(TBHotspot* h) { return h->next_; }
  static TBHotspot*& previousOf(TBHotspot* h) { return h->previous_; }
  static TBHotspot*& selectOf(TBHotspot* h) { return h->select_; }
  static bool isRegistered(const TBHotspot* h);
  // Whether the mouse of this frame lies on the hotspot.
  static bool mouseOver(const TBHotspot* h);
};

// Saves the pass cursor at the start of a pass and restores it at the end,
// so that passes may nest.
class TBPassScope {
 public:
  TBPassScope() : cursor_(TBHotspotList::passCursor), removed_(TBHotspotList::cursorRemoved) {}
  ~TBPassScope() {
    TBHotspotList::passCursor = cursor_;
    TBHotspotList::cursorRemoved = removed_;
  }
  TBPassScope(const TBPassScope&) = delete;
  TBPassScope& operator=(const TBPassScope&) = delete;

 private:
  TBHotspot* cursor_;
  bool removed_;
};
