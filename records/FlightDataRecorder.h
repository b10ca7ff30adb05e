#pragma once
// The flight data recorder: writes a flight's debrief log ("Debrief.Dat" in
// the data root folder) as fixed-size records, reads it back forwards and
// backwards, and keeps the kneeboard track of the player's route (every third
// position sample).

#include "Core/code/FileRStream.h"
#include "Core/code/FileWStream.h"
#include "Core/code/Point.h"
#include "records/DebriefEvent.h"

#include <cstdint>
#include <string>

class FlightDataRecorder {
 public:
  FlightDataRecorder();
  // Copies the other's log to "Debftmp.Dat" and takes that as its own file.
  FlightDataRecorder(const FlightDataRecorder& other);
  ~FlightDataRecorder();                                              // deletes its file
  FlightDataRecorder& operator=(const FlightDataRecorder&) = delete;  // the track has one owner

  void setFileName(const char* name);  // up to 259 characters

  void reset();  // a new, empty log: recording
  void record(const DebriefEvent& event);
  void stop();
  void resetAll();  // stops, closes, empties the track

  // 1 with the event filled, 0 at the end (or when the log cannot be read).
  int getFirstDebriefEvent(DebriefEvent& event);
  int getNextDebriefEvent(DebriefEvent& event);
  int getLastDebriefEvent(DebriefEvent& event);
  int getPrevDebriefEvent(DebriefEvent& event);

  int getFirstKneeboardPos(Point3F& position);
  int getNextKneeboardPos(Point3F& position);

  const char* fileName() const { return fileName_; }
  bool isRecording() const { return recording_ != 0; }
  bool isReading() const { return reading_ != 0; }
  const Point3F& lastPosition() const { return lastPosition_; }

 private:
  struct TrackNode {
    Point3F position;
    TrackNode* next;
  };

  std::string filePath() const;  // data root + file name
  bool openForReading();
  int readEvent(DebriefEvent& event);
  void feedTrack(const Point3F& position);
  void appendTrackNode(const Point3F& position);

  char fileName_[260];
  FileWStream writeStream_;
  FileRStream readStream_;
  uint32_t recording_ = 0;
  uint32_t reading_ = 0;
  TrackNode* trackHead_ = nullptr;  // the anchor: the first sample ever received
  TrackNode* trackTail_ = nullptr;
  TrackNode* trackCursor_ = nullptr;
  Point3F lastPosition_;
  uint8_t sampleCounter_ = 0;
  int32_t readPosition_ = 0;
};
