#include "tools/midiscore/Score.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

namespace midiscore {

namespace {

bool number(const std::string& text, double& out) {
  if (text.empty()) return false;
  char* end = nullptr;
  out = std::strtod(text.c_str(), &end);
  return *end == '\0' && std::isfinite(out);
}

// "C#4" and the like as a MIDI key (C4 is 60).
bool keyOf(const std::string& name, uint8_t& key) {
  static const int kSteps[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
  if (name.size() < 2 || name[0] < 'A' || name[0] > 'G') return false;
  int semitone = kSteps[name[0] - 'A'];
  size_t at = 1;
  if (name[at] == '#')
    ++semitone, ++at;
  else if (name[at] == 'b')
    --semitone, ++at;
  double octave = 0;
  if (!number(name.substr(at), octave) || octave < 0 || octave > 8 || octave != std::floor(octave))
    return false;
  const int k = 12 * (int(octave) + 1) + semitone;
  if (k < 0 || k > 127) return false;
  key = uint8_t(k);
  return true;
}

// One word of a part: a note, a chord, a rest or a velocity.
bool playWord(const std::string& word, Track& track, uint32_t& at, uint8_t& velocity) {
  if (word == "|") return true;
  if (word.size() > 1 && word[0] == 'v') {
    double v = 0;
    if (!number(word.substr(1), v) || v < 1 || v > 127) return false;
    velocity = uint8_t(v);
    return true;
  }
  const size_t colon = word.find(':');
  double beats = 0;
  if (colon == std::string::npos || !number(word.substr(colon + 1), beats) || beats <= 0 ||
      beats > 64)
    return false;
  const uint32_t length = uint32_t(std::lround(beats * kTicksPerQuarter));
  const std::string pitches = word.substr(0, colon);
  if (pitches != "r") {
    std::stringstream chord(pitches);
    std::string one;
    while (std::getline(chord, one, '+')) {
      Note n;
      if (!keyOf(one, n.key)) return false;
      n.start = at;
      // A little air between notes, as a player leaves it.
      n.length = length > 40 ? length - 20 : length;
      n.velocity = velocity;
      track.notes.push_back(n);
    }
  }
  at += length;
  return true;
}

}  // namespace

bool parseScore(const std::string& text, Score& out, std::string& error) {
  std::istringstream lines(text);
  std::string line;
  struct Repeat {
    int times;
    std::vector<std::string> words;
  };
  std::vector<Repeat> repeats;
  uint8_t velocity = 80;
  uint32_t at = 0;
  auto play = [&](const std::string& word) {
    if (!repeats.empty()) {
      repeats.back().words.push_back(word);
      return true;
    }
    return !out.tracks.empty() && playWord(word, out.tracks.back(), at, velocity);
  };
  for (int number_ = 1; std::getline(lines, line); ++number_) {
    // A comment starts with a "#" of its own; one inside a word is a sharp.
    for (size_t hash = line.find('#'); hash != std::string::npos; hash = line.find('#', hash + 1))
      if (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t') {
        line.erase(hash);
        break;
      }
    std::istringstream words(line);
    std::string word;
    auto fail = [&](const std::string& why) {
      error = "line " + std::to_string(number_) + ": " + why;
      return false;
    };
    if (!(words >> word)) continue;
    if (word == "tempo") {
      std::string value;
      if (!(words >> value) || !number(value, out.tempo) || out.tempo < 20 || out.tempo > 400)
        return fail("tempo needs 20 to 400 quarter notes a minute");
      continue;
    }
    if (word == "track") {
      if (!repeats.empty()) return fail("a track inside a repeat");
      if (!out.tracks.empty()) out.tracks.back().end = at;
      Track t;
      if (!(words >> t.name)) return fail("track needs a name");
      std::string key, value;
      while (words >> key >> value) {
        double v = 0;
        if (!number(value, v) || v < 0 || v > 127) return fail("bad value of " + key);
        if (key == "program")
          t.program = uint8_t(v);
        else if (key == "channel" && v < 16)
          t.channel = uint8_t(v);
        else if (key == "velocity" && v >= 1)
          velocity = uint8_t(v);
        else if (key == "pan")
          t.pan = uint8_t(v);
        else
          return fail("unknown or bad setting " + key);
      }
      out.tracks.push_back(t);
      at = 0;
      continue;
    }
    if (word == "repeat") {
      std::string value;
      double times = 0;
      if (!(words >> value) || !number(value, times) || times < 1 || times > 64)
        return fail("repeat needs a count of 1 to 64");
      repeats.push_back({int(times), {}});
      continue;
    }
    if (word == "end") {
      if (repeats.empty()) return fail("end without repeat");
      Repeat r = std::move(repeats.back());
      repeats.pop_back();
      for (int i = 0; i < r.times; ++i)
        for (const std::string& w : r.words)
          if (!play(w)) return fail("bad note " + w);
      continue;
    }
    do {
      if (!play(word)) return fail("bad note " + word);
    } while (words >> word);
  }
  if (!repeats.empty()) {
    error = "a repeat without its end";
    return false;
  }
  if (out.tracks.empty()) {
    error = "no track";
    return false;
  }
  out.tracks.back().end = at;
  return true;
}

namespace {

void putVariable(std::string& s, uint32_t v) {
  uint8_t bytes[5];
  int n = 0;
  do {
    bytes[n++] = uint8_t(v & 0x7F);
    v >>= 7;
  } while (v);
  while (n--) s += char(bytes[n] | (n ? 0x80 : 0));
}

void putBig(std::string& s, uint32_t v, int bytes) {
  for (int i = bytes - 1; i >= 0; --i) s += char((v >> (8 * i)) & 0xFF);
}

std::string chunk(const char* id, const std::string& body) {
  std::string c(id, 4);
  putBig(c, uint32_t(body.size()), 4);
  return c + body;
}

struct Event {
  uint32_t at;
  int order;  // offs before ons at one time
  std::string bytes;
};

std::string trackChunk(std::vector<Event> events, uint32_t end) {
  std::stable_sort(events.begin(), events.end(), [](const Event& a, const Event& b) {
    return a.at != b.at ? a.at < b.at : a.order < b.order;
  });
  std::string body;
  uint32_t now = 0;
  for (const Event& e : events) {
    putVariable(body, e.at - now);
    body += e.bytes;
    now = e.at;
  }
  putVariable(body, end > now ? end - now : 0);
  body += std::string("\xFF\x2F\x00", 3);
  return chunk("MTrk", body);
}

}  // namespace

std::string midiFile(const Score& score) {
  std::string header;
  putBig(header, 1, 2);
  putBig(header, uint32_t(score.tracks.size() + 1), 2);
  putBig(header, kTicksPerQuarter, 2);
  std::string file = chunk("MThd", header);
  uint32_t end = 0;
  for (const Track& t : score.tracks) end = std::max(end, t.end);
  std::string tempo("\xFF\x51\x03", 3);
  putBig(tempo, uint32_t(std::lround(60000000.0 / score.tempo)), 3);
  file += trackChunk({{0, 0, tempo}}, end);
  for (const Track& t : score.tracks) {
    const char c = char(t.channel);
    std::vector<Event> events = {
        {0, 0, std::string("\xFF\x03", 2) + char(t.name.size()) + t.name},
        {0, 1, std::string(1, char(0xC0 | c)) + char(t.program)},
        {0, 1, std::string(1, char(0xB0 | c)) + char(10) + char(t.pan)},
    };
    for (const Note& n : t.notes) {
      events.push_back(
          {n.start, 2, std::string(1, char(0x90 | c)) + char(n.key) + char(n.velocity)});
      events.push_back(
          {n.start + n.length, 1, std::string(1, char(0x80 | c)) + char(n.key) + char(0)});
    }
    file += trackChunk(events, end);
  }
  return file;
}

}  // namespace midiscore
