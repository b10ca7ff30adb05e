#pragma once
// An animation from a text source, one command a line ('#' starts a
// comment):
//   size W H                          the animation's width and height
//   bitmap TAG FILE                   tag number TAG names a toolkit bitmap
//   label TAG FILE FONT #RRGGBB TEXT  TEXT drawn in the toolkit font FONT
//                                     into the 16-bit bitmap FILE, tagged TAG
//   sequence ID                       a sequence starting at the next frame
//   frame X Y W H                     a frame record; its commands follow
//   draw TAG FRAME X Y [FLAGS]        a frame of a tagged bitmap
//   rect X Y W H COLOUR [FILL]        an outline, filled first in FILL
//   line X1 Y1 X2 Y2 COLOUR
//   sound ID [PRIORITY FLAGS] | stop ID
// Colours of rectangles and lines are palette indexes. Files are named
// relative to the output's folder; labels are written there.

#include <cstdint>
#include <map>
#include <string>

#include "toolbox/anim/TBAnimData.h"

struct AnimationSource {
  TBAnimData animation;
  std::map<uint16_t, std::string> tags;
};

// False with "line N: ..." in error.
bool readAnimationSource(const std::string& text, const std::string& folder,
                         AnimationSource& source, std::string& error);
