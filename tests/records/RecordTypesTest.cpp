/*
 * Checks the plain records for pilots, squadrons and flights: the values a new one starts with,
 * what a copy carries over, and the byte images written and read by the encode and decode
 * functions. The image tests fill a record, encode it, look at single bytes by offset, then decode
 * into a fresh record and compare its memory with the first. Counts, names and types beyond their
 * range are fed in to show whether they are cut, replaced or refused.
 */
#include "records/FlightPlan.h"
#include "records/KVSquad.h"
#include "records/Pilot.h"
#include "records/RecordImages.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

using KVShell::FlightPlan;
using KVShell::KVSquad;
using KVShell::Pilot;

TEST(PilotRecord, NewPilotHasTheDefaultValues) {
  Pilot pilot;
  EXPECT_EQ(pilot.aircraftType, 47u);
  EXPECT_EQ(pilot.side, 4u);
  EXPECT_EQ(pilot.side2, 4u);
  EXPECT_EQ(pilot.kind, 0u);
  EXPECT_STREQ(pilot.name, "Default Name");
  for (const auto& attribute : pilot.attributes) {
    EXPECT_EQ(attribute.points, 0.0f);
    EXPECT_EQ(attribute.value, 0.0f);
  }
  EXPECT_EQ(pilot.guid, 0u);
}

TEST(PilotRecord, MultiplayerPilotIs144BytesOfKindOneWithClearedScores) {
  Pilot pilot(KVShell::MultiplayerPilot, "Brask");
  EXPECT_EQ(sizeof(pilot), 144u);
  EXPECT_EQ(pilot.kind, 1u);
  EXPECT_STREQ(pilot.name, "Brask");
  EXPECT_EQ(pilot.guid, 0u);
  EXPECT_EQ(pilot.adjustedKills, 0.0f);
  EXPECT_EQ(pilot.totalShots, 0u);
  EXPECT_EQ(pilot.airHits, 0u);
  EXPECT_EQ(pilot.groundHits, 0u);
}

TEST(PilotRecord, LongNameIsCutToTwentyCharactersAndTerminated) {
  Pilot pilot("A call sign far longer than the record holds");
  // Twenty characters and the terminating zero fill the 21 bytes of the name, so a copy one
  // character longer would run into the next field.
  EXPECT_EQ(std::strlen(pilot.name), 20u);
  EXPECT_EQ(std::string(pilot.name), std::string("A call sign far long"));
  EXPECT_EQ(pilot.kind, 0u);  // the field after the name is untouched
}

TEST(PilotRecord, CopyKeepsEverythingButTheListIndex) {
  Pilot original(KVShell::MultiplayerPilot, "Ace");
  original.listIndex = 7;
  original.kills = 12;
  original.guid = 0xABCD;
  original.attributes[5].points = 42.0f;
  Pilot copy(original);
  // The index belongs to the place where the original is filed. The copy is filed nowhere yet, so
  // it starts at 0 instead of claiming slot 7.
  EXPECT_EQ(copy.listIndex, 0u);
  EXPECT_EQ(copy.kills, 12);
  EXPECT_EQ(copy.guid, 0xABCDu);
  EXPECT_EQ(copy.kind, 1u);
  EXPECT_EQ(copy.attributes[5].points, 42.0f);
}

TEST(PilotRecord, SkillsAddTheirTwoAttributes) {
  Pilot pilot;
  pilot.attributes[0].points = 10.0f;
  pilot.attributes[1].points = 5.0f;
  pilot.attributes[2].points = 3.0f;
  pilot.attributes[5].points = 4.0f;
  // Attributes 0 and 1 give 10 + 5 = 15, attributes 2 and 5 give 3 + 4 = 7. No other pair of the
  // four values has either sum, so a wrong pairing shows.
  EXPECT_EQ(pilot.fighterSkill(), 15.0f);
  EXPECT_EQ(pilot.bombingSkill(), 7.0f);
}

TEST(PilotRecord, FileImageKeepsEveryOffsetLittleEndian) {
  Pilot pilot("Kestrel");
  // Four different bytes, so the order shows: the lowest, 0x01, must come first at offset 0 and
  // the highest, 0x04, at offset 3.
  pilot.id = 0x04030201;
  pilot.squadron = 9;
  pilot.kills = -2;
  pilot.player = 1;
  pilot.flightSlot = 3;
  pilot.aircraftType = 17;
  pilot.side = 2;
  pilot.attributes[0].points = 1.0f;
  pilot.attributes[5].value = -2.0f;
  uint8_t image[KVShell::kPilotRecordSize];
  records::encodePilotRecord(pilot, image);
  EXPECT_EQ(image[0], 0x01);
  EXPECT_EQ(image[3], 0x04);
  EXPECT_EQ(image[8], 9);
  // -2 is 0xFFFFFFFE, so its low byte 0xFE stands at 12 and the sign fills up to 15.
  EXPECT_EQ(image[12], 0xFE);
  EXPECT_EQ(image[15], 0xFF);
  EXPECT_EQ(image[28], 1);
  EXPECT_EQ(image[30], 3);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image + 31)), "Kestrel");
  EXPECT_EQ(image[60], 17);
  EXPECT_EQ(image[64], 2);
  EXPECT_EQ(image[68], 4);
  // 1.0f is 0x3F800000; -2.0f is 0xC0000000.
  EXPECT_EQ(image[75], 0x3F);
  // Attribute 0 starts at 72 and each attribute takes eight bytes, points before value. The value
  // of attribute 5 is thus at 72 + 5 * 8 + 4 = 116, with its highest byte at 119.
  EXPECT_EQ(image[119], 0xC0);

  Pilot back;
  back.guid = 55;  // the network part is not in the image and stays
  records::decodePilotRecord(image, back);
  // Only the part held in the image is compared, as guid lies past it and differs on purpose.
  EXPECT_EQ(0, std::memcmp(&back, &pilot, KVShell::kPilotRecordSize));
  EXPECT_EQ(back.guid, 55u);
}

TEST(PilotRecord, ImageWithUnterminatedNameOrBadTypeIsMadeSafe) {
  uint8_t image[KVShell::kPilotRecordSize] = {};
  // All 21 bytes of the name are filled, leaving no terminator; decoding has to put one in, at the
  // cost of the last character.
  std::memset(image + 31, 'x', 21);
  image[60] = 200;
  Pilot pilot;
  records::decodePilotRecord(image, pilot);
  EXPECT_EQ(std::strlen(pilot.name), 20u);
  EXPECT_EQ(pilot.aircraftType, 47u);
}

TEST(SquadRecord, NewSquadHasTheDefaultValues) {
  KVSquad squad;
  EXPECT_EQ(squad.id, -1);
  EXPECT_EQ(squad.code, 191u);
  EXPECT_EQ(squad.side, 4u);
  EXPECT_EQ(squad.squadronType, 6u);
  EXPECT_EQ(squad.status, 3u);
  EXPECT_EQ(squad.homeLandmark, -1);
  EXPECT_STREQ(squad.name, "Chocolate Mousse");
  EXPECT_EQ(squad.aircraftType, 47u);
  EXPECT_EQ(squad.memberCount, 0u);
}

TEST(SquadRecord, CopyFromPointerTakesExactlyTheSourcesMembers) {
  KVSquad source;
  source.id = 4;
  source.side = 2;
  source.setName("No. 33 Squadron");
  source.memberCount = 3;
  source.members[0] = 10;
  source.members[1] = 11;
  source.members[2] = 12;
  source.members[3] = 99;  // beyond the count: not copied
  KVSquad copy(&source);
  EXPECT_EQ(copy.id, 4);
  EXPECT_EQ(copy.side, 2u);
  EXPECT_STREQ(copy.name, "No. 33 Squadron");
  EXPECT_EQ(copy.memberCount, 3u);
  EXPECT_EQ(copy.members[2], 12u);
  EXPECT_EQ(copy.members[3], 0u);
}

TEST(SquadRecord, CopyOfAnOverfullSquadStopsAtSixteenMembers) {
  KVSquad source;
  // One more than the sixteen slots. The copy has to limit the count it stores as well as the
  // members it reads, or later loops over the copy would run past its array.
  source.memberCount = 17;
  for (uint32_t i = 0; i < 16; ++i) source.members[i] = i + 1;
  KVSquad copy(&source);
  EXPECT_EQ(copy.memberCount, 16u);
  EXPECT_EQ(copy.members[15], 16u);
}

TEST(SquadRecord, FileImageRoundTripsAndRefusesTooManyMembers) {
  KVSquad squad;
  squad.id = 2;
  squad.homeLandmark = 77;
  squad.setName("Stormo");
  squad.memberCount = 2;
  squad.members[1] = 0x01020304;
  uint8_t image[KVShell::kSquadRecordSize];
  records::encodeSquadRecord(squad, image);
  EXPECT_EQ(image[20], 77);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(image + 24)), "Stormo");
  // Members start at 72 with four bytes each, so member 1 begins at 76 with its low byte. Sixteen
  // of them end at 136, where the count stands.
  EXPECT_EQ(image[76], 0x04);
  EXPECT_EQ(image[136], 2);

  KVSquad back;
  ASSERT_TRUE(records::decodeSquadRecord(image, back));
  EXPECT_EQ(0, std::memcmp(&back, &squad, sizeof(squad)));

  // Decoding refuses a count of 17 outright, where the copy constructor cuts it to 16, and the
  // target keeps a count of 0.
  image[136] = 17;
  KVSquad refused;
  EXPECT_FALSE(records::decodeSquadRecord(image, refused));
  EXPECT_EQ(refused.memberCount, 0u);
}

TEST(FlightPlanRecord, NewFlightHasNoPilotsNoRouteTypeNoneAndKindMinusOne) {
  FlightPlan flight;
  EXPECT_EQ(flight.id, 0u);
  EXPECT_EQ(flight.squadron, 191u);
  EXPECT_EQ(flight.pilotCount, 0);
  for (auto* pilot : flight.pilots) EXPECT_EQ(pilot, nullptr);
  EXPECT_EQ(flight.firstWayPoint, nullptr);
  EXPECT_EQ(flight.lastWayPoint, nullptr);
  EXPECT_EQ(flight.aircraftType, 47u);
  EXPECT_EQ(flight.missionKind, -1);
  // The stored count can be larger than a flight can hold; validPilotCount() caps it at 32, which
  // makes it the bound for loops over the pilots.
  flight.pilotCount = 200;
  EXPECT_EQ(flight.validPilotCount(), 32u);
}

}  // namespace
