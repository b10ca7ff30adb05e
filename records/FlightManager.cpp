#include "records/FlightManager.h"

#include "records/MasterList.h"
#include "records/PointerArray.h"
#include "records/RecordLog.h"

#include <new>

namespace KVShell {
namespace {

using FlightMaster = records::MasterList<FlightManager, FlightPlan>;

}  // namespace

FlightManager::FlightManager(uint32_t growStep) : growStep_(growStep) {}

FlightManager::FlightManager() : FlightManager(5) {}

FlightManager::~FlightManager() {
  Reset();
  delete[] flights_;
  FlightMaster::release(this);
}

bool FlightManager::Reset() {
  // The master deletes from the last flight back.
  FlightMaster::eraseAll(
      master_, count_,
      [this]() -> FlightPlan* {
        FlightPlan* flight = flights_[count_ - 1];
        flights_[count_ - 1] = nullptr;
        --count_;
        return flight;
      },
      [this](FlightPlan* flight) { DeleteFlight(flight); });
  for (uint32_t i = 0; i < count_; ++i) flights_[i] = nullptr;
  count_ = 0;
  cursor_ = 0;
  nextId_ = 0;
  return true;
}

bool FlightManager::SetMasterList(bool master) {
  return FlightMaster::set(this, master_, master, "flight");
}

FlightPlan* FlightManager::NewFlight() { return FlightMaster::create(master_); }

bool FlightManager::DeleteFlight(FlightPlan* flight) {
  return FlightMaster::destroy(master_, flight);
}

uint32_t FlightManager::AddFlight(FlightPlan* flight) {
  if (!flight) return kNoFlightId;
  if (count_ >= kMaxFlights) {
    records::logRecordError("flight list full: a list holds at most %u flights", kMaxFlights);
    return kNoFlightId;
  }
  if (!records::growPointerArray(flights_, capacity_, count_, growStep_)) return kNoFlightId;
  flights_[count_++] = flight;
  flight->id = nextId_++;
  return flight->id;
}

bool FlightManager::RemoveFlight(FlightPlan* flight) {
  if (count_ == 0) return false;
  uint32_t index = GetFlightIndex(flight);
  if (index == kNoFlightIndex) return false;
  records::removePointerAt(flights_, count_, index);
  return true;
}

// Flights are matched by address: ids start again at 0 after a Reset and are
// stamped anew by every list a flight joins, so two held flights can share one.
uint32_t FlightManager::GetFlightIndex(const FlightPlan* flight) {
  if (!flight) return kNoFlightIndex;
  for (uint32_t i = 0; i < count_; ++i) {
    if (flights_[i] == flight) {
      cursor_ = i;
      return i;
    }
  }
  return kNoFlightIndex;
}

FlightPlan* FlightManager::GetPlayerFlight() {
  for (uint32_t i = 0; i < count_; ++i) {
    if (flights_[i] && flights_[i]->playerFlight) {
      cursor_ = i;
      return flights_[i];
    }
  }
  return nullptr;
}

FlightPlan* FlightManager::GetFlight(uint32_t index) {
  if (!flights_ || index >= count_) return nullptr;
  cursor_ = index;
  return flights_[index];
}

}  // namespace KVShell

namespace records {
uint32_t liveFlightCount() { return KVShell::FlightMaster::live(); }
}  // namespace records
