#pragma once
// A computer pilot's skill in a fight, from his record: the points of his
// fighter skill (two attributes of up to the shell's ceiling each) as a
// share, 0 for a pilot without points (a novice) and 1 for the ceiling's (an
// ace). A novice flies the fight as the goals have it; skill quickens his
// hand on the aim and his reading of the fight.

namespace KVShell {
struct Pilot;
}

namespace aircraft {

// 0 to 1; 0 for no record.
float fighterSkill(const KVShell::Pilot* record);

// How much faster than a novice's the aim's hand brings the nose onto the
// aim point: 1 for a novice, twice as fast for an ace.
float aimHandOf(float skill);
// Seconds a tactic is flown before the fight is read again: the goals' 10
// for a novice, half of it for an ace.
float tacticSecondsOf(float skill);

}  // namespace aircraft
