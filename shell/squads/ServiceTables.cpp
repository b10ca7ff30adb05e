#include "shell/squads/ServiceTables.h"

namespace squads {

namespace {

constexpr uint32_t kOtherPeriodPilots = 200;

constexpr PeriodPreset kPresets[kPeriods] = {
    {1600, {2, 3, 5, 0}, {1 + 2, 2, 5, 0}},
    {1200, {5, 5, 5, 5}, {2 + 3, 5, 5, 5}},
    {800, {8, 8, 8, 8}, {3 + 4, 7, 7, 7}},
    {400, {10, 10, 10, 10}, {4 + 6, 10, 10, 10}},
};

constexpr AircraftOdds kNone[] = {{kEndOfList, 0}};

constexpr AircraftOdds kGermanDestroyers[] = {{20, 100}, {kEndOfList, 0}};
constexpr AircraftOdds kGermanFighters0[] = {{17, 100}, {kEndOfList, 0}};
constexpr AircraftOdds kGermanFighters1[] = {{17, 35}, {18, 65}, {kEndOfList, 0}};
constexpr AircraftOdds kGermanFighters2[] = {{18, 50}, {9, 30}, {19, 20}, {kEndOfList, 0}};
constexpr AircraftOdds kGermanFighters3[] = {{18, 20}, {9, 40}, {19, 40}, {kEndOfList, 0}};
constexpr AircraftOdds kGermanDive0[] = {{13, 100}, {kEndOfList, 0}};
constexpr AircraftOdds kGermanDive1[] = {{13, 35}, {14, 65}, {kEndOfList, 0}};
constexpr AircraftOdds kGermanDive2[] = {{14, 75}, {15, 25}, {kEndOfList, 0}};
constexpr AircraftOdds kGermanDive3[] = {{14, 60}, {15, 40}, {kEndOfList, 0}};
constexpr AircraftOdds kGermanBombers0[] = {{16, 50}, {10, 50}, {kEndOfList, 0}};
constexpr AircraftOdds kGermanBombers1[] = {{16, 60}, {10, 25}, {11, 15}, {kEndOfList, 0}};
constexpr AircraftOdds kGermanBombers3[] = {{16, 65}, {10, 5}, {11, 30}, {kEndOfList, 0}};
constexpr AircraftOdds kItalianFighters0[] = {{2, 60}, {1, 40}, {kEndOfList, 0}};
constexpr AircraftOdds kItalianFighters1[] = {{2, 55}, {3, 30}, {4, 15}, {kEndOfList, 0}};
constexpr AircraftOdds kItalianFighters2[] = {{3, 75}, {4, 25}, {kEndOfList, 0}};
constexpr AircraftOdds kItalianFighters3[] = {{3, 50}, {4, 50}, {kEndOfList, 0}};
constexpr AircraftOdds kItalianBombers[] = {{5, 100}, {kEndOfList, 0}};
constexpr AircraftOdds kBritishFighters0[] = {{27, 75}, {36, 25}, {kEndOfList, 0}};
constexpr AircraftOdds kBritishFighters1[] = {
    {36, 30}, {28, 30}, {30, 30}, {37, 10}, {kEndOfList, 0}};
constexpr AircraftOdds kBritishFighters2[] = {
    {28, 35}, {30, 30}, {37, 20}, {23, 15}, {kEndOfList, 0}};
constexpr AircraftOdds kBritishFighters3[] = {{28, 10}, {30, 30}, {36, 20},
                                              {23, 20}, {29, 20}, {kEndOfList, 0}};
constexpr AircraftOdds kBritishBombers0[] = {{25, 40}, {26, 10}, {44, 10},
                                             {24, 20}, {31, 20}, {kEndOfList, 0}};
constexpr AircraftOdds kBritishBombers1[] = {{26, 40}, {44, 20}, {24, 10},
                                             {31, 10}, {39, 20}, {kEndOfList, 0}};
constexpr AircraftOdds kBritishBombers2[] = {{26, 30}, {44, 30}, {24, 5},
                                             {31, 5},  {39, 30}, {kEndOfList, 0}};
constexpr AircraftOdds kBritishBombers3[] = {
    {26, 20}, {44, 40}, {24, 5}, {39, 35}, {kEndOfList, 0}};
constexpr AircraftOdds kAmericanFighters1[] = {
    {36, 40}, {37, 10}, {41, 30}, {33, 20}, {kEndOfList, 0}};
constexpr AircraftOdds kAmericanFighters2[] = {
    {37, 40}, {41, 30}, {33, 20}, {42, 10}, {kEndOfList, 0}};
constexpr AircraftOdds kAmericanFighters3[] = {
    {37, 25}, {41, 40}, {33, 10}, {42, 25}, {kEndOfList, 0}};
constexpr AircraftOdds kAmericanBombers1[] = {
    {43, 25}, {44, 15}, {34, 30}, {38, 30}, {kEndOfList, 0}};
constexpr AircraftOdds kAmericanBombers2[] = {{43, 10}, {44, 30}, {34, 30},
                                              {38, 20}, {39, 10}, {kEndOfList, 0}};
constexpr AircraftOdds kAmericanBombers3[] = {{43, 5},  {44, 25}, {34, 25},
                                              {38, 20}, {39, 25}, {kEndOfList, 0}};

// By service, kind (fighters, bombers, destroyers, dive bombers), period.
constexpr const AircraftOdds* kLists[4][4][kPeriods] = {
    {{kGermanFighters0, kGermanFighters1, kGermanFighters2, kGermanFighters3},
     {kGermanBombers0, kGermanBombers1, kGermanBombers1, kGermanBombers3},
     {kGermanDestroyers, kGermanDestroyers, kGermanDestroyers, kGermanDestroyers},
     {kGermanDive0, kGermanDive1, kGermanDive2, kGermanDive3}},
    {{kItalianFighters0, kItalianFighters1, kItalianFighters2, kItalianFighters3},
     {kItalianBombers, kItalianBombers, kItalianBombers, kItalianBombers},
     {kNone, kNone, kNone, kNone},
     {kNone, kNone, kNone, kNone}},
    {{kBritishFighters0, kBritishFighters1, kBritishFighters2, kBritishFighters3},
     {kBritishBombers0, kBritishBombers1, kBritishBombers2, kBritishBombers3},
     {kNone, kNone, kNone, kNone},
     {kNone, kNone, kNone, kNone}},
    {{kNone, kAmericanFighters1, kAmericanFighters2, kAmericanFighters3},
     {kNone, kAmericanBombers1, kAmericanBombers2, kAmericanBombers3},
     {kNone, kNone, kNone, kNone},
     {kNone, kNone, kNone, kNone}},
};

constexpr LimitKey kLimits[4][4] = {
    {{"SquadAircraft_Jagd_Luft_%d", "JAGD_MAX"},
     {"SquadAircraft_Kamp_Luft_%d", "KAMP_MAX"},
     {"SquadAircraft_Zers_Luft_%d", "ZERS_MAX"},
     {"SquadAircraft_Stur_Luft_%d", "STUR_MAX"}},
    {{"SquadAircraft_F_Reg_%d", "REG_MAX"}, {"SquadAircraft_B_Reg_%d", "REG_MAX"}, {}, {}},
    {{"SquadAircraft_F_RAF_%d", "RAF_MAX"}, {"SquadAircraft_B_RAF_%d", "RAF_MAX"}, {}, {}},
    {{"SquadAircraft_F_USAF_%d", "USAF_MAX"}, {"SquadAircraft_B_USAF_%d", "USAF_MAX"}, {}, {}},
};

constexpr const char* kServiceNames[4] = {"German", "Italian", "British", "American"};

}  // namespace

PeriodPreset Preset(uint32_t period) {
  if (period < kPeriods) return kPresets[period];
  PeriodPreset preset = kPresets[0];
  preset.pilots = kOtherPeriodPilots;
  return preset;
}

const AircraftOdds* AircraftList(uint32_t service, uint32_t period, AircraftKind kind) {
  if (service > American || uint32_t(kind) > 3) return kNone;
  return kLists[service][kind][period < kPeriods ? period : 0];
}

uint32_t AircraftForDraw(const AircraftOdds* list, int r) {
  int sum = 0;
  for (const AircraftOdds* odds = list; odds->type != kEndOfList; ++odds) {
    sum += odds->weight;
    if (sum > r) return odds->type;
  }
  return kEndOfList;
}

LimitKey LimitOf(uint32_t service, AircraftKind kind) {
  if (service > American || uint32_t(kind) > 3) return {};
  return kLimits[service][kind];
}

const char* ServiceName(uint32_t service) {
  return service <= American ? kServiceNames[service] : "";
}

}  // namespace squads
