#pragma once
// The Fly Now screen's choice of the opposition: its skill (0 to 5) and an
// ace. A pilot's skill is what his record carries, the points of his fighter
// skill (attributes 0 and 1) and of his bombing skill (attributes 2 and 5);
// an opposing pilot flies the flight with the points the screen chose, and
// gets his own back when it ends.

#include <array>
#include <cstdint>
#include <utility>
#include <vector>

#include "records/Pilot.h"

struct FlyNowSettings;

class OppositionSkill {
 public:
  static constexpr int32_t kHighestSkill = 5;
  static constexpr size_t kSkills = 4;  // the attributes of the two skills
  static constexpr std::array<size_t, kSkills> kSkillAttributes{0, 1, 2, 5};

  // The points each skill attribute gets for the screen's skill: 0 for 0,
  // the shell's ceiling for the highest, evenly between.
  static float pointsFor(int32_t skill);

  // An opposing pilot of the flight: the points of the block's skill; with
  // the ace chosen, a flight's leader has the ceiling's.
  void apply(KVShell::Pilot& pilot, const FlyNowSettings& block, bool leader);
  // Every pilot changed gets his own points back.
  void restore();

 private:
  std::vector<std::pair<KVShell::Pilot*, std::array<float, kSkills>>> kept_;
};
