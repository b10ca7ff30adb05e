#pragma once
// A list of flight plans with a cursor for walking it. Only the one master
// flight list creates and deletes flights.

#include "records/FlightPlan.h"

#include <cstdint>

namespace KVShell {

class FlightManager {
 public:
  explicit FlightManager(uint32_t growStep);
  FlightManager();  // grow step 5
  ~FlightManager();
  FlightManager(const FlightManager&) = delete;  // two owners of one array
  FlightManager& operator=(const FlightManager&) = delete;

  bool Reset();  // the master deletes its flights
  bool SetMasterList(bool master);
  bool IsMasterList() const { return master_ != 0; }

  FlightPlan* NewFlight();                // master only; not added to any list
  bool DeleteFlight(FlightPlan* flight);  // master only
  // Appends and stamps the flight with the next id, which it returns. A list
  // holds at most 99 flights (index 100 means "not held"): the 100th is refused
  // with kNoFlightId.
  uint32_t AddFlight(FlightPlan* flight);
  bool RemoveFlight(FlightPlan* flight);              // never frees
  uint32_t GetFlightIndex(const FlightPlan* flight);  // kNoFlightIndex when not held
  FlightPlan* GetPlayerFlight();

  FlightPlan* GetFlight(uint32_t index);  // moves the cursor there
  FlightPlan* GetFirstFlight() { return GetFlight(0); }
  FlightPlan* GetNextFlight() { return GetFlight(cursor_ + 1); }
  FlightPlan* GetPrevFlight() { return GetFlight(cursor_ - 1); }  // below 0 wraps to null
  FlightPlan* GetLastFlight() { return GetFlight(count_ - 1); }
  uint32_t GetNumFlights() const { return count_; }

  static constexpr uint32_t kNoFlightIndex = 100;
  static constexpr uint32_t kMaxFlights = kNoFlightIndex - 1;
  static constexpr uint32_t kNoFlightId = 0xFFFFFFFF;

 private:
  uint32_t capacity_ = 0;
  uint32_t count_ = 0;
  uint32_t cursor_ = 0;
  uint32_t nextId_ = 0;
  uint32_t growStep_;
  FlightPlan** flights_ = nullptr;
  uint8_t master_ = 0;
};

}  // namespace KVShell

namespace records {
// Flights created by the master list and not yet deleted.
uint32_t liveFlightCount();
}  // namespace records
