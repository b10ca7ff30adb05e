#include "records/FlightDataRecorder.h"

#include "platform/File.h"
#include "platform/Path.h"
#include "records/RecordLinks.h"
#include "records/RecordLog.h"

#include <cstring>

FlightDataRecorder::FlightDataRecorder() : fileName_{}, lastPosition_(0.0f, 0.0f, 0.0f) {
  setFileName("Debrief.Dat");
}

FlightDataRecorder::FlightDataRecorder(const FlightDataRecorder& other)
    : fileName_{}, lastPosition_(other.lastPosition_) {
  std::string source = other.filePath();
  setFileName("Debftmp.Dat");
  std::string target = filePath();

  // A log not started yet copies as an empty one.
  const bool copied = plat::fileExists(source) ? plat::copyFile(source, target)
                                               : plat::replaceFileAtomically(target, nullptr, 0);
  if (!copied) records::logRecordError("could not copy the debrief log to %s", target.c_str());

  for (const TrackNode* node = other.trackHead_; node; node = node->next)
    appendTrackNode(node->position);
}

FlightDataRecorder::~FlightDataRecorder() {
  resetAll();
  plat::removeFile(filePath());
  delete trackHead_;
}

void FlightDataRecorder::setFileName(const char* name) {
  std::memset(fileName_, 0, sizeof(fileName_));
  if (name) std::strncpy(fileName_, name, sizeof(fileName_) - 1);
}

std::string FlightDataRecorder::filePath() const {
  return plat::resolvePath(records::dataRoot() + fileName_);
}

void FlightDataRecorder::reset() {
  resetAll();
  if (!writeStream_.open(filePath().c_str()))
    records::logRecordError("could not create the debrief log %s", filePath().c_str());
  recording_ = 1;
  sampleCounter_ = 0;
  readPosition_ = 0;
}

void FlightDataRecorder::record(const DebriefEvent& event) {
  if (recording_) {
    uint8_t image[kDebriefRecordSize];
    event.encode(image);
    writeStream_.write(sizeof(image), image);
  }
  if (event.eventCode == DebriefPositionSample) feedTrack(event.position);
}

void FlightDataRecorder::stop() {
  if (!recording_) return;
  writeStream_.flush();
  writeStream_.close();
  recording_ = 0;
}

void FlightDataRecorder::resetAll() {
  stop();
  if (reading_) {
    readStream_.close();
    reading_ = 0;
  }
  readPosition_ = 0;
  if (trackHead_) {
    TrackNode* node = trackHead_->next;
    while (node) {
      TrackNode* next = node->next;
      delete node;
      node = next;
    }
    trackHead_->next = nullptr;
  }
  trackTail_ = trackHead_;
  trackCursor_ = nullptr;
}

bool FlightDataRecorder::openForReading() {
  resetAll();
  if (!readStream_.open(filePath().c_str())) return false;
  reading_ = 1;
  readPosition_ = 0;
  return true;
}

int FlightDataRecorder::getFirstDebriefEvent(DebriefEvent& event) {
  if (!openForReading()) return 0;
  return getNextDebriefEvent(event);
}

int FlightDataRecorder::getNextDebriefEvent(DebriefEvent& event) {
  if (!reading_) return 0;
  return readEvent(event);
}

// Backward reading starts at the last whole record, so a log cut short by a
// crash still reads record by record.
int FlightDataRecorder::getLastDebriefEvent(DebriefEvent& event) {
  if (!openForReading()) return 0;
  int64_t whole = int64_t(readStream_.getSize()) / int64_t(kDebriefRecordSize);
  readPosition_ = int32_t((whole - 1) * int64_t(kDebriefRecordSize));
  if (readPosition_ < 0) return 0;
  readStream_.setPosition(uint32_t(readPosition_));
  return getPrevDebriefEvent(event);
}

// The stream moves back only while the read position stays at or after the
// start of the file; after the first record the next call just answers 0.
int FlightDataRecorder::getPrevDebriefEvent(DebriefEvent& event) {
  if (!reading_ || readPosition_ < 0) return 0;
  int result = readEvent(event);
  readPosition_ -= int32_t(kDebriefRecordSize);
  if (result && readPosition_ >= 0) readStream_.setPosition(uint32_t(readPosition_));
  return result;
}

// A record cut short at the end of the file counts as the end.
int FlightDataRecorder::readEvent(DebriefEvent& event) {
  uint8_t image[kDebriefRecordSize];
  if (!readStream_.read(sizeof(image), image)) return 0;
  event.decode(image);
  if (event.eventCode == DebriefPositionSample) lastPosition_ = event.position;
  if (event.whatClass == 9 && event.whatState == 2) event.whatState = 1;
  return 1;
}

void FlightDataRecorder::feedTrack(const Point3F& position) {
  ++sampleCounter_;
  if (!trackHead_) {
    appendTrackNode(position);
    return;
  }
  if (sampleCounter_ >= 3) {
    appendTrackNode(position);
    sampleCounter_ = 0;
  }
}

void FlightDataRecorder::appendTrackNode(const Point3F& position) {
  auto* node = new TrackNode{position, nullptr};
  if (trackTail_)
    trackTail_->next = node;
  else
    trackHead_ = node;
  trackTail_ = node;
}

int FlightDataRecorder::getFirstKneeboardPos(Point3F& position) {
  trackCursor_ = trackHead_ ? trackHead_->next : nullptr;
  return getNextKneeboardPos(position);
}

int FlightDataRecorder::getNextKneeboardPos(Point3F& position) {
  if (!trackCursor_) return 0;
  position = trackCursor_->position;
  trackCursor_ = trackCursor_->next;
  return 1;
}
