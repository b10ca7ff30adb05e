// Any bytes as an "ANM:" animation file: refused, or an animation whose
// every frame draws (plain and mirrored) and answers its rectangle and
// sequences within its tables.

#include <cstdlib>

#include "fuzz/toolbox/FuzzFile.h"
#include "toolbox/anim/TBAnimData.h"
#include "toolbox/anim/TBAnimation.h"
#include "toolbox/draw/TBBuffer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  TBAnimData parsed;
  if (TBParseAnimation(data, size, &parsed) == TBAnimParse::kOk)
    for (const TBAnimFrameRecord& r : parsed.records)
      if (r.command > parsed.commands.size()) std::abort();
  FuzzFile file("anm", data, size);
  TBAnimation* anim = TBAnimation::Load(file.path());
  if (anim == nullptr) return 0;
  TBBuffer buffer(48, 32, 8, true);
  TBBuffer* previous = buffer.MakeCurrent();
  TBRect rect;
  for (int32_t frame = 0; frame < anim->frameCount() && frame < 256; ++frame) {
    if (!anim->GetFrameRect(frame, &rect)) std::abort();
    for (uint32_t flags = 0; flags < 4; ++flags) anim->DrawFrame(frame, 4, 4, flags);
  }
  anim->GetFrameRect(TBAnimation::kAllFramesRect, &rect);
  for (int32_t id : {-1, 0, 1, 2, 100})
    if (anim->GetSequenceLength(id) < 0 || anim->GetSequenceStart(id) < 0) std::abort();
  if (previous != nullptr) previous->MakeCurrent();
  anim->Release();
  return 0;
}
