#include "platform/Path.h"
#include "records/FlightDataRecorder.h"
#include "tests/support/TempFolder.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

DebriefEvent positionSample(float x) {
  DebriefEvent event;
  event.whoKind = DebriefPlayer;
  event.eventCode = DebriefPositionSample;
  event.position = Point3F(x, 2.0f * x, 100.0f);
  return event;
}

DebriefEvent hit(uint32_t code, uint32_t who) {
  DebriefEvent event;
  event.whoKind = DebriefPlayerGroup;
  event.eventCode = code;
  event.position = Point3F(1.5f, -2.5f, 300.0f);
  event.who = who;
  event.whatClass = 3;
  event.whatType = 17;
  event.whatSide = 2;
  event.what = 0x0502;
  event.whatState = 3;
  event.damage = 0.75f;
  return event;
}

class Recorder : public ::testing::Test {
 protected:
  testsupport::TempFolder folder;
  testsupport::ScopedCurrentFolder inFolder{folder.path()};
};

TEST_F(Recorder, NewEventHasItsDefaults) {
  DebriefEvent event;
  EXPECT_EQ(event.whoKind, 21u);
  EXPECT_EQ(event.eventCode, 31u);
  EXPECT_EQ(event.whatClass, 23u);
  EXPECT_EQ(event.whatSide, 4);
  event.who = 0x1234;
  event.what = 0x0507;
  EXPECT_EQ(event.getWhoSlotNo(), 0x34u);
  EXPECT_EQ(event.getWhoFlightNo(), 0x12u);
  EXPECT_EQ(event.getWhatSlotNo(), 7u);
  EXPECT_EQ(event.getWhatFlightNo(), 5u);
}

TEST_F(Recorder, RecordIsThirtyBytesInFileOrder) {
  FlightDataRecorder recorder;
  recorder.reset();
  EXPECT_TRUE(recorder.isRecording());
  recorder.record(hit(26, 0x0301));
  recorder.stop();
  EXPECT_FALSE(recorder.isRecording());
  std::string bytes = folder.read("Debrief.Dat");
  ASSERT_EQ(bytes.size(), 30u);
  const auto* b = reinterpret_cast<const uint8_t*>(bytes.data());
  EXPECT_EQ(b[0], 9);
  EXPECT_EQ(b[1], 26);
  EXPECT_EQ(b[5], 0x3F);  // 1.5f = 0x3FC00000, little-endian
  EXPECT_EQ(b[14], 0x01);
  EXPECT_EQ(b[15], 0x03);
  EXPECT_EQ(b[18], 3);
  EXPECT_EQ(b[19], 17);
  EXPECT_EQ(b[20], 2);
  EXPECT_EQ(b[21], 0x02);
  EXPECT_EQ(b[22], 0x05);
  EXPECT_EQ(b[25], 3);
  EXPECT_EQ(b[29], 0x3F);  // 0.75f = 0x3F400000
}

TEST_F(Recorder, LogReadsForwardsAndBackwards) {
  FlightDataRecorder recorder;
  recorder.reset();
  for (uint32_t i = 0; i < 3; ++i) recorder.record(hit(24 + i, i));
  recorder.stop();

  DebriefEvent event;
  std::vector<uint32_t> forwards;
  for (int more = recorder.getFirstDebriefEvent(event); more;
       more = recorder.getNextDebriefEvent(event))
    forwards.push_back(event.eventCode);
  EXPECT_EQ(forwards, (std::vector<uint32_t>{24, 25, 26}));
  EXPECT_EQ(event.damage, 0.75f);
  EXPECT_EQ(event.what, 0x0502u);

  std::vector<uint32_t> backwards;
  for (int more = recorder.getLastDebriefEvent(event); more;
       more = recorder.getPrevDebriefEvent(event))
    backwards.push_back(event.eventCode);
  EXPECT_EQ(backwards, (std::vector<uint32_t>{26, 25, 24}));
  EXPECT_EQ(recorder.getPrevDebriefEvent(event), 0);
  EXPECT_TRUE(recorder.isReading());
  recorder.resetAll();
  EXPECT_FALSE(recorder.isReading());
}

TEST_F(Recorder, EmptyOrMissingLogReadsNothing) {
  FlightDataRecorder recorder;
  DebriefEvent event;
  EXPECT_EQ(recorder.getFirstDebriefEvent(event), 0);  // no file yet
  recorder.reset();
  recorder.stop();
  EXPECT_EQ(recorder.getFirstDebriefEvent(event), 0);
  EXPECT_EQ(recorder.getLastDebriefEvent(event), 0);
}

TEST_F(Recorder, LogCutShortReadsItsWholeRecordsOnly) {
  FlightDataRecorder recorder;
  recorder.reset();
  for (uint32_t i = 0; i < 3; ++i) recorder.record(hit(24 + i, i));
  recorder.stop();
  folder.write("Debrief.Dat", folder.read("Debrief.Dat") + std::string(17, '\x55'));

  DebriefEvent event;
  int forwards = 0;
  for (int more = recorder.getFirstDebriefEvent(event); more;
       more = recorder.getNextDebriefEvent(event))
    ++forwards;
  EXPECT_EQ(forwards, 3);
  std::vector<uint32_t> backwards;
  for (int more = recorder.getLastDebriefEvent(event); more;
       more = recorder.getPrevDebriefEvent(event))
    backwards.push_back(event.eventCode);
  EXPECT_EQ(backwards, (std::vector<uint32_t>{26, 25, 24}));
}

TEST_F(Recorder, DestroyedAircraftStateTwoReadsBackAsOne) {
  FlightDataRecorder recorder;
  recorder.reset();
  DebriefEvent event = hit(27, 1);
  event.whatClass = 9;
  event.whatState = 2;
  recorder.record(event);
  event.whatClass = 3;
  recorder.record(event);
  recorder.stop();
  DebriefEvent back;
  ASSERT_EQ(recorder.getFirstDebriefEvent(back), 1);
  EXPECT_EQ(back.whatState, 1);
  ASSERT_EQ(recorder.getNextDebriefEvent(back), 1);
  EXPECT_EQ(back.whatState, 2);
}

TEST_F(Recorder, TrackKeepsEveryThirdSampleAfterTheAnchor) {
  FlightDataRecorder recorder;
  recorder.reset();
  for (int i = 1; i <= 10; ++i) recorder.record(positionSample(float(i)));
  std::vector<float> track;
  Point3F point;
  for (int more = recorder.getFirstKneeboardPos(point); more;
       more = recorder.getNextKneeboardPos(point))
    track.push_back(point.x);
  EXPECT_EQ(track, (std::vector<float>{3, 6, 9}));

  // A new flight keeps the anchor and starts its own track.
  recorder.reset();
  EXPECT_EQ(recorder.getFirstKneeboardPos(point), 0);
  for (int i = 11; i <= 13; ++i) recorder.record(positionSample(float(i)));
  ASSERT_EQ(recorder.getFirstKneeboardPos(point), 1);
  EXPECT_EQ(point.x, 13.0f);
  recorder.stop();

  // Reading the log back remembers the last position sample read.
  DebriefEvent event;
  for (int more = recorder.getFirstDebriefEvent(event); more;
       more = recorder.getNextDebriefEvent(event)) {}
  EXPECT_EQ(recorder.lastPosition().x, 13.0f);
}

TEST_F(Recorder, CopyTakesTheLogAsTheTemporaryFileAndTheTrack) {
  FlightDataRecorder recorder;
  recorder.reset();
  for (int i = 1; i <= 4; ++i) recorder.record(positionSample(float(i)));
  recorder.stop();
  {
    FlightDataRecorder copy(recorder);
    EXPECT_STREQ(copy.fileName(), "Debftmp.Dat");
    EXPECT_EQ(folder.read("Debftmp.Dat"), folder.read("Debrief.Dat"));
    Point3F point;
    ASSERT_EQ(copy.getFirstKneeboardPos(point), 1);
    EXPECT_EQ(point.x, 3.0f);
    DebriefEvent event;
    EXPECT_EQ(copy.getLastDebriefEvent(event), 1);
    EXPECT_EQ(event.position.x, 4.0f);
  }
  EXPECT_FALSE(plat::fileExists(folder.file("Debftmp.Dat")));
  EXPECT_TRUE(plat::fileExists(folder.file("Debrief.Dat")));
}

TEST_F(Recorder, DestroyedRecorderDeletesItsLog) {
  {
    FlightDataRecorder recorder;
    recorder.reset();
    recorder.record(hit(24, 0));
  }
  EXPECT_FALSE(plat::fileExists(folder.file("Debrief.Dat")));
}

TEST_F(Recorder, LongFileNameIsCut) {
  FlightDataRecorder recorder;
  std::string name(400, 'n');
  recorder.setFileName(name.c_str());
  EXPECT_EQ(std::string(recorder.fileName()).size(), 259u);
}

struct SameCase {
  const char* what;
  void (*change)(DebriefEvent&);
  bool sameEvent;
};

TEST(DebriefEventComparison, SameEventRules) {
  const SameCase cases[] = {
      {"only the position differs", [](DebriefEvent& e) { e.position = Point3F(9, 9, 9); }, true},
      {"another who", [](DebriefEvent& e) { e.who = 7; }, false},
      {"another code", [](DebriefEvent& e) { e.eventCode = 25; }, false},
      {"another what", [](DebriefEvent& e) { e.what = 1; }, false},
  };
  for (const SameCase& c : cases) {
    DebriefEvent a = hit(24, 1), b = a;
    c.change(b);
    EXPECT_EQ(a.isSameEvent(b), c.sameEvent) << c.what;
  }
  DebriefEvent low = hit(20, 1), lowOther = low;
  lowOther.what = 99;  // codes up to 22 do not look at the other party
  EXPECT_TRUE(low.isSameEvent(lowOther));
  EXPECT_TRUE(low.isSameWho(lowOther));
}

TEST(DebriefEventComparison, GroupedTypesOfClassNineAreOneWhat) {
  DebriefEvent a = hit(24, 1), b = a;
  b.whatClass = 9;
  b.whatType = 35;
  b.what = 44;
  EXPECT_TRUE(a.isSameWhat(b));   // 17 and 35 are both of the group
  EXPECT_FALSE(b.isSameWhat(a));  // the other's class must be 9
  b.whatType = 18;
  EXPECT_FALSE(a.isSameWhat(b));
}

}  // namespace
