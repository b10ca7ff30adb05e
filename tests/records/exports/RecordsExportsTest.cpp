/*
 * Loads a separately built library at run time and lets it make records in a block owned by the
 * program, to show that both work on the same lists and not on copies. The library's probeRecords
 * answers 0, or a number from 1 to 5 for the step that failed.
 */
#include "platform/DynamicLibrary.h"
#include "platform/ProgramFolder.h"
#include "records/TransData.h"

#include <gtest/gtest.h>

namespace {

using ProbeFn = int (*)(TransData*);

TEST(RecordsExports, ALibraryCompiledFromTheHeaderSharesTheProgramsRecords) {
  plat::DynamicLibrary* lib =
      plat::loadDynamicLibrary((plat::programFolder() + "/librecords_probe.so").c_str());
  ASSERT_NE(lib, nullptr) << plat::dynamicLibraryError();
  auto probe = reinterpret_cast<ProbeFn>(plat::findDynamicSymbol(lib, "probeRecords"));
  ASSERT_NE(probe, nullptr) << plat::dynamicLibraryError();

  TransData block;
  // The probe claims the pilots' master list itself but not the flights', so that claim is made
  // here.
  ASSERT_TRUE(block.flights.SetMasterList(true));
  ASSERT_EQ(probe(&block), 0);

  // What the library made lives in the program's lists.
  ASSERT_EQ(block.pilots.NumPilots(), 1u);
  EXPECT_STREQ(block.pilots.GetPilot(0)->name, "Probe");
  EXPECT_EQ(block.pilots.GetPilot(0)->aircraftType, 30u);
  KVShell::FlightPlan* flight = block.flights.GetFlight(0);
  ASSERT_NE(flight, nullptr);
  EXPECT_EQ(flight->pilots[0], block.pilots.GetPilot(0));
  EXPECT_EQ(records::wayPointCount(), 2u);
  EXPECT_EQ(flight->firstWayPoint->next, flight->lastWayPoint);
  EXPECT_EQ(block.theatre, 2u);

  block.DeleteWaypts(flight->firstWayPoint);
  EXPECT_EQ(records::wayPointCount(), 0u);
  block.Dispose();
  EXPECT_EQ(records::livePilotCount(), 0u);
  // Unloaded last, once the records the library made have been deleted.
  plat::freeDynamicLibrary(lib);
}

}  // namespace
