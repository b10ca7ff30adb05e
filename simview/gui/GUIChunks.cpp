#include "simview/gui/GUIChunks.h"

#include "Core/code/AssertLog.h"
#include "simview/gui/GUIChunkCursor.h"
#include "simview/gui/GUIControl.h"
#include "simview/gui/GUIDialog.h"
#include "simview/gui/GUIFactory.h"
#include "simview/gui/GUIList.h"

using namespace guichunk;

bool writeChunkHeader(StreamIO& stream, uint32_t tag, uint32_t length) {
  return stream.writeU32(tag) && stream.writeU32(length);
}

namespace {

bool writeHeadAndRecord(StreamIO& stream, uint32_t count, const GUIControlData& d, uint32_t extra) {
  uint8_t record[kGUIControlRecordSize];
  encodeGUIControlRecord(d, record);
  return writeChunkHeader(stream, kHead, 4) && stream.writeU32(count) &&
         writeChunkHeader(stream, kData, kGUIControlRecordSize + extra) &&
         stream.write(kGUIControlRecordSize, record);
}

// The head's count: after it, how many chunks are still to come.
struct ChunkCount {
  bool known = false;
  uint32_t remaining = 0;
  // After each chunk; true when the announced number has been read.
  bool done() {
    if (!known) return false;
    if (remaining == 0) return true;
    --remaining;
    return false;
  }
};

bool readHead(GUIChunkCursor& c, ChunkCount& count) {
  uint32_t word;
  if (c.chunkLeft() < 4 || !c.readU32(word)) {
    c.fail();
    return false;
  }
  count.known = true;
  count.remaining = word & kCountMask;
  return true;
}

bool readRecord(GUIChunkCursor& c, GUIControlData& out) {
  uint8_t record[kGUIControlRecordSize];
  if (c.chunkLeft() < kGUIControlRecordSize) {
    AssertLog::report(AssertLog::Warning, __FILE__, __LINE__,
                      "GUI file: a description record is shorter than 48 bytes");
    c.fail();
    return false;
  }
  if (!c.read(record, kGUIControlRecordSize)) return false;
  out = decodeGUIControlRecord(record);
  return true;
}

template <typename T>
GUIReadResult<T> finish(GUIChunkCursor& c, T* object) {
  if (c.failed() || !c.skipBody()) {
    delete object;
    return {nullptr, false};
  }
  return {object, true};
}

void attach(GUIDialog* dialog, GUIControl* control) { dialog->setFocus(control); }
void attach(GUIDialog* dialog, GUIDialog* child) { dialog->addChildDialog(child); }

// A control or child dialog read inside a dialog's body goes into it; false
// when the file can no longer be read.
template <typename T>
bool readChild(GUIChunkCursor& c, GUIDialog* dialog, GUIReadResult<T> child) {
  c.consumedByOther();
  if (!child.ok) {
    c.fail();
    return false;
  }
  if (dialog && child.object) {
    attach(dialog, child.object);
  } else {
    delete child.object;
  }
  return true;
}

}  // namespace

uint32_t GUIControl::getChunkSize() { return kBaseBody + getDataSize(); }

bool GUIControl::write(StreamIO& stream) {
  uint32_t extra = getDataSize();
  writeChunkHeader(stream, kControl, getChunkSize());
  writeHeadAndRecord(stream, 1, describe(), extra);
  writeData(stream);
  return stream.getStatus() == StreamIO::Ready;
}

uint32_t GUIDialog::getChunkSize() {
  uint32_t size = kBaseBody + getDataSize();
  for (GUIControl* c = controls; c; c = c->next) size += 8 + c->getChunkSize();
  for (GUIDialog* d = childDialogs; d; d = d->next) size += 8 + d->getChunkSize();
  return size;
}

bool GUIDialog::write(StreamIO& stream) {
  uint32_t count = 1;
  for (GUIControl* c = controls; c; c = c->next) ++count;
  for (GUIDialog* d = childDialogs; d; d = d->next) ++count;
  writeChunkHeader(stream, kDialog, getChunkSize());
  writeHeadAndRecord(stream, count, describe(), getDataSize());
  writeData(stream);
  // Last to first: the reader puts each one in front.
  for (GUIControl* c = GUIList<GUIControl>::last(controls); c; c = c->prev) c->write(stream);
  for (GUIDialog* d = GUIList<GUIDialog>::last(childDialogs); d; d = d->prev) d->write(stream);
  return stream.getStatus() == StreamIO::Ready;
}

GUIReadResult<GUIControl> readGUIControlBody(StreamIO& stream, uint32_t length) {
  GUIChunkCursor c(stream, length);
  ChunkCount count;
  GUIControl* control = nullptr;
  uint32_t tag, size;
  while (c.next(tag, size)) {
    if (tag == kHead) {
      if (!readHead(c, count)) break;
    } else if (tag == kData) {
      GUIControlData d;
      if (!readRecord(c, d)) break;
      if (!control) control = createGUIControlFromData(d);
    }
    if (count.done()) break;
  }
  return finish(c, control);
}

GUIReadResult<GUIDialog> readGUIDialogBody(StreamIO& stream, uint32_t length, int depth) {
  if (depth > kMaxDialogDepth) {
    AssertLog::report(AssertLog::Warning, __FILE__, __LINE__,
                      "GUI file: dialogs are nested too deeply");
    return {nullptr, false};
  }
  GUIChunkCursor c(stream, length);
  ChunkCount count;
  GUIDialog* dialog = nullptr;
  uint32_t tag, size;
  while (c.next(tag, size)) {
    if (tag == kHead) {
      if (!readHead(c, count)) break;
    } else if (tag == kData) {
      GUIControlData d;
      if (!readRecord(c, d)) break;
      if (!dialog) dialog = createGUIDialogFromData(d);
    } else if (tag == kControl) {
      if (!readChild(c, dialog, readGUIControlBody(stream, size))) break;
    } else if (tag == kDialog) {
      if (!readChild(c, dialog, readGUIDialogBody(stream, size, depth + 1))) break;
    }
    if (count.done()) break;
  }
  return finish(c, dialog);
}

GUIControl* readGUIControl(StreamIO& stream) {
  uint32_t tag, length;
  if (!stream.readU32(&tag) || !stream.readU32(&length) || tag != kControl) return nullptr;
  return readGUIControlBody(stream, length).object;
}

GUIDialog* readGUIDialog(StreamIO& stream) {
  uint32_t tag, length;
  if (!stream.readU32(&tag) || !stream.readU32(&length) || tag != kDialog) return nullptr;
  return readGUIDialogBody(stream, length, 1).object;
}
