#include "toolbox/anim/TBAnimation.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "toolbox/base/TBError.h"
#include "toolbox/bitmaps/TBBitmap.h"
#include "toolbox/chunks/TBChunkData.h"
#include "toolbox/chunks/TBChunkFile.h"
#include "toolbox/draw/TBBuffer.h"
#include "toolbox/sound/TBSoundDevice.h"
#include "toolbox/strings/TBStringTable.h"

namespace {

constexpr uint32_t kTagTable = TBStringTable::kAnimationTags;

// Tag names are file names in the animation's own folder.
bool isPlainFileName(const char* name) {
  return name[0] != 0 && std::strpbrk(name, "/\\:") == nullptr && std::strcmp(name, ".") != 0 &&
         std::strcmp(name, "..") != 0;
}

}  // namespace

TBAnimation* TBAnimation::Load(const char* fileName) {
  if (TBAnimation* found = TBResource::FindShared<TBAnimation>(fileName)) return found;
  TBChunkFile file;
  std::vector<uint8_t> chunk;
  if (fileName == nullptr || !file.Open(fileName, "rb") || !file.FindChunk("ANM:", 1))
    return nullptr;
  const int32_t start = file.Tell();
  if (!TBReadToEnd(file, &chunk)) return nullptr;
  auto* animation = new TBAnimation;
  const TBAnimParse parsed = TBParseAnimation(chunk.data(), chunk.size(), &animation->data_);
  if (parsed != TBAnimParse::kOk) {
    if (parsed == TBAnimParse::kNewerVersion) TBLastError = kTBErrorBadFormat;
    delete animation;
    return nullptr;
  }
  if (!TBResource::SetName(animation, fileName)) {
    delete animation;
    return nullptr;
  }
  file.Seek(start, 0);
  if (!animation->LoadTags(fileName, file)) {
    animation->Release();
    return nullptr;
  }
  return animation;
}

bool TBAnimation::LoadTags(const char* fileName, TBChunkFile& file) {
  TBStringTable::DeleteTable(kTagTable);
  if (file.FindChunk("TAG:", 1)) TBStringTable::LoadChunk(kTagTable, file, nullptr);
  uint32_t highest = 0;
  for (const TBStringTable::Node* n = TBStringTable::First(kTagTable); n != nullptr; n = n->next)
    highest = std::max(highest, n->number);
  std::string folder = TBResource::GetFileName(this) != nullptr ? TBResource::GetFileName(this)
                                                                : std::string(fileName);
  folder.erase(folder.find_last_of("/\\") + 1);
  bitmaps_.assign(highest + 1, nullptr);
  for (const TBStringTable::Node* n = TBStringTable::First(kTagTable); n != nullptr; n = n->next) {
    const char* name = const_cast<TBStringTable::Node*>(n)->Text();
    if (!isPlainFileName(name)) {
      TBDebugPrintf("TBAnimation::Load : tag %u names a file outside the animation's folder",
                    n->number);
      continue;
    }
    bitmaps_[n->number] = TBBitmap::Create((folder + name).c_str(), 0);
  }
  TBStringTable::DeleteTable(kTagTable);
  return true;
}

TBAnimation::~TBAnimation() = default;

bool TBAnimation::Release() {
  if (!TBResource::Remove(this)) return false;
  for (TBBitmap* b : bitmaps_)
    if (b != nullptr) b->Release();
  delete this;
  return true;
}

int32_t TBAnimation::GetSequenceStart(int32_t id) const {
  if (id == kWholeAnimation) return frameCount();
  for (const TBAnimSequence& s : data_.sequences) {
    if (s.id == 0) break;  // the table's end
    if (s.id == id) return s.firstFrame;
  }
  return 0;
}

int32_t TBAnimation::GetSequenceLength(int32_t id) const {
  if (id == kWholeAnimation) return frameCount();
  const std::vector<TBAnimSequence>& s = data_.sequences;
  for (size_t i = 0; i < s.size() && s[i].id != 0; ++i) {
    if (s[i].id != id) continue;
    const bool last = i + 1 == s.size() || s[i + 1].id == 0;
    const int32_t end = last ? frameCount() : s[i + 1].firstFrame;
    return std::max(0, end - int32_t(s[i].firstFrame));
  }
  return 0;
}

bool TBAnimation::GetFrameRect(int32_t frame, TBRect* rect) const {
  if (frame == kAllFramesRect) {
    int32_t left = 0, top = 0, right = data_.width, bottom = data_.height;
    for (int32_t i = 0; i < frameCount(); ++i) {
      const TBAnimFrameRecord& r = data_.Record(i);
      left = std::min<int32_t>(left, r.x);
      top = std::min<int32_t>(top, r.y);
      right = std::max<int32_t>(right, r.x + r.width);
      bottom = std::max<int32_t>(bottom, r.y + r.height);
    }
    *rect = {left, top, right - left, bottom - top};
    return true;
  }
  if (frame < 0 || frame >= frameCount()) return false;
  const TBAnimFrameRecord& r = data_.Record(frame);
  *rect = {r.x, r.y, r.width, r.height};
  return true;
}

bool TBAnimation::DrawFrame(int32_t frame, int32_t x, int32_t y, uint32_t flags) {
  if (frame < 0 || frame >= frameCount()) return false;
  const TBAnimFrameRecord& r = data_.Record(frame);
  const bool mirrorX = flags & kTBAnimMirrorLeftRight, mirrorY = flags & kTBAnimMirrorTopBottom;
  x += mirrorX ? data_.width - r.width - r.x : r.x;
  y += mirrorY ? data_.height - r.y - r.height : r.y;
  TBBuffer* buffer = TBBuffer::Current();
  if (buffer == nullptr) return true;
  for (size_t at = r.command; int length = TBAnimCommandAt(data_, at); at += size_t(length))
    RunCommand(*buffer, &data_.commands[at], x, y, r.width, r.height, flags);
  return true;
}

// One command c (opcode first) of a frame at (x, y) of w x h.
void TBAnimation::RunCommand(TBBuffer& buffer, const uint16_t* c, int32_t x, int32_t y, int32_t w,
                             int32_t h, uint32_t flags) const {
  const bool mirrorX = flags & kTBAnimMirrorLeftRight, mirrorY = flags & kTBAnimMirrorTopBottom;
  auto at = [c](int i) { return int32_t(int16_t(c[i])); };
  switch (c[0]) {
    case kTBAnimBitmap: {
      TBBitmap* b = bitmap(c[1]);
      const TBBitmapFrame* f = b != nullptr ? b->GetFrame(c[2]) : nullptr;
      if (f == nullptr) return;
      const int32_t px = mirrorX ? w - at(3) - f->width : at(3);
      const int32_t py = mirrorY ? h - at(4) - f->height : at(4);
      buffer.Draw(f, x + px, y + py, uint32_t(c[5]) ^ flags);
      return;
    }
    case kTBAnimRect: {
      const int32_t rw = at(3), rh = at(4);
      const TBRect rect{x + (mirrorX ? w - at(1) - rw : at(1)),
                        y + (mirrorY ? h - at(2) - rh : at(2)), rw, rh};
      const uint32_t colour = buffer.GetColor();
      const bool filled = (buffer.GetFlags() & kTBFill) != 0;
      bool outline = true;
      if (c[6] & kTBAnimFillFirst) {
        buffer.SetFlags(kTBFill);
        buffer.SetColor(c[6] & ~kTBAnimFillFirst);
        buffer.DrawRect(rect);
        const uint32_t fill = buffer.GetColor();
        buffer.SetColor(c[5]);
        outline = buffer.GetColor() != fill;
      }
      if (outline) {
        buffer.ClearFlags(kTBFill);
        buffer.SetColor(c[5]);
        buffer.DrawRect(rect);
      }
      if (filled)
        buffer.SetFlags(kTBFill);
      else
        buffer.ClearFlags(kTBFill);
      buffer.SetColor(colour);
      return;
    }
    case kTBAnimLine: {
      const uint32_t colour = buffer.GetColor();
      buffer.SetColor(c[5]);
      buffer.DrawLine({x + (mirrorX ? w - at(1) : at(1)), y + (mirrorY ? h - at(2) : at(2)),
                       x + (mirrorX ? w - at(3) : at(3)), y + (mirrorY ? h - at(4) : at(4))});
      buffer.SetColor(colour);
      return;
    }
    case kTBAnimPlay: TBSound::Play(c[1], 1, 0, 0, -1, 0); return;
    case kTBAnimPlayWith: TBSound::Play(c[1], int16_t(c[2]), c[3], 0, -1, 0); return;
    case kTBAnimStop: TBSound::Stop(c[1]); return;
    default: return;
  }
}
