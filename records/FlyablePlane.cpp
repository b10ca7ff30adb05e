#include "records/FlyablePlane.h"

#include "records/RecordLinks.h"

#include <cstring>

namespace {

const char* const kIdentifiers[kFlyableTypeCount] = {
    "AC_CANT_Z506B",
    "AC_FIAT_G50bis",
    "AC_MACCHI_MC200",
    "AC_MACCHI_MC202",
    "AC_REGIANNE_Re2001",
    "AC_SAVOIA_MARCHETTI_SM79",
    "AC_Arado_Ar196",
    "AC_Blomm_und_Voss_Bv222",
    "AC_Fiesler_Fi156_Storch",
    "AC_Focke_Wulf_Fw190_A4",
    "AC_Heinkel_He111_H3",
    "AC_Heinkel_He111_H6",
    "AC_Junkers_Ju52_3m_g5e",
    "AC_Junkers_Ju87B2",
    "AC_Junkers_Ju87D",
    "AC_Junkers_Ju87G",
    "AC_Junkers_Ju88_A9",
    "AC_Messerschmitt_Bf109E",
    "AC_Messerschmitt_Bf109F",
    "AC_Messerschmitt_Bf109G",
    "AC_Messerschmitt_Bf110D",
    "AC_Messerschmitt_Me323",
    "AC_DeWoitine_D520",
    "AC_Bristol_Beaufighter_MkVI",
    "AC_Bristol_Beaufort_MkI",
    "AC_Bristol_Blenheim_MkI",
    "AC_Bristol_Blenheim_MkIV",
    "AC_Hawker_Hurricane_MkI",
    "AC_Hawker_Hurricane_MkIIc",
    "AC_Hawker_Hurricane_MkIId",
    "AC_Supermarine_Spitfire_MkVb",
    "AC_Vickers_Wellington_MkIc",
    "AC_Westland_Lysander",
    "AC_Bell_P39D_Airacobra",
    "AC_Consolidated_B24D_Liberator",
    "AC_Consolidated_PBY_Catalina",
    "AC_Curtiss_P40B_Kittyhawk",
    "AC_Curtiss_P40E_Warhawk",
    "AC_Douglas_A20C_Havoc",
    "AC_Douglas_A20G_Havoc",
    "AC_Douglas_C47_Dakota",
    "AC_Lockheed_P38F_Lightning",
    "AC_North_American_A36_Apache",
    "AC_North_American_B25A_Mitchell",
    "AC_North_American_B25B_Mitchell",
    "AC_North_American_P51A_Mustang",
    "AC_Piper_L4_Grasshopper",
};

}  // namespace

const char* flyablePlaneIdentifier(uint32_t type) {
  return type < kFlyableTypeCount ? kIdentifiers[type] : nullptr;
}

FlyablePlane::FlyablePlane(AircraftType type, uint32_t planeClassWord, const UTDate& start,
                           const UTDate& end, uint32_t textNumber, const char* planeIdentifier,
                           float planeFactor, uint32_t planeValueWord)
    : aircraftType(type),
      classWord(planeClassWord),
      displayName{},
      identifier{},
      valueWord(planeValueWord),
      factor(planeFactor) {
  startOfService = start;
  endOfService = end;
  records::simString(textNumber, displayName, int(sizeof(displayName)));
  if (planeIdentifier) std::strncpy(identifier, planeIdentifier, sizeof(identifier) - 1);
}
