// Whole GUI files: a "PGUI" chunk holding every dialog and control of a manager.
#include <vector>

#include "Core/code/AssertLog.h"
#include "Core/code/FileRStream.h"
#include "Core/code/MemRWStream.h"
#include "platform/File.h"
#include "simview/gui/GUIChunkCursor.h"
#include "simview/gui/GUIChunks.h"
#include "simview/gui/GUIControl.h"
#include "simview/gui/GUIDialog.h"
#include "simview/gui/GUIList.h"
#include "simview/gui/GUIManager.h"

using namespace guichunk;

// One count is shared by every nesting level of readChunks. The head's number covers the head
// itself, the data container and all objects but the last; the entry that finds the count at zero
// sets finished. With 2 dialogs and 1 control, write stores 4: head leaves 3, data 2, the dialogs
// 1 and 0, and the control finishes.
struct GUILoadCount {
  bool known = false;
  uint32_t remaining = 0;
  bool finished = false;
};

uint32_t GUIManager::getChunkSize() {
  // The head takes 8 + 4 bytes and the data header 8. The outer chunk's own 8-byte header is left
  // out, so saveFile adds it.
  uint32_t size = 20;  // "head" and the "data" container's header
  for (GUIDialog* d = dialogs; d; d = d->next) size += 8 + d->getChunkSize();
  for (GUIControl* c = controls; c; c = c->next) size += 8 + c->getChunkSize();
  return size;
}

// The sizes in the headers are computed before any body is written, so each object's getChunkSize
// must match exactly what its write emits. Both lists go out from back to front.
bool GUIManager::write(StreamIO& stream) {
  uint32_t count = 1, contents = 0;
  for (GUIDialog* d = dialogs; d; d = d->next, ++count) contents += 8 + d->getChunkSize();
  for (GUIControl* c = controls; c; c = c->next, ++count) contents += 8 + c->getChunkSize();
  writeChunkHeader(stream, kGui, 20 + contents);
  writeChunkHeader(stream, kHead, 4);
  stream.writeU32(count);
  writeChunkHeader(stream, kData, contents);
  for (GUIDialog* d = GUIList<GUIDialog>::last(dialogs); d; d = d->prev) d->write(stream);
  for (GUIControl* c = GUIList<GUIControl>::last(controls); c; c = c->prev) c->write(stream);
  return stream.getStatus() == StreamIO::Ready;
}

// The chunks of one container; false when the file is cut short or malformed.
bool GUIManager::readChunks(GUIChunkCursor& cursor, GUILoadCount& count, int depth) {
  uint32_t tag, length;
  while (!count.finished && cursor.next(tag, length)) {
    bool container = tag == kGui || tag == kStrings || tag == kData;
    if (tag == kHead) {
      uint32_t word;
      if (length < 4 || !cursor.readU32(word)) return false;
      count.known = true;
      count.remaining = word & kCountMask;
    } else if (tag == kDialog) {
      cursor.consumedByOther();
      GUIReadResult<GUIDialog> read = readGUIDialogBody(cursor.stream(), length, 1);
      if (!read.ok) return false;
      // A body may read well and yield no object; nothing is added then, but the chunk still
      // counts below.
      if (read.object) {
        addDialog(read.object);
        read.object->setCallback(callback);
      }
    } else if (tag == kControl) {
      cursor.consumedByOther();
      GUIReadResult<GUIControl> read = readGUIControlBody(cursor.stream(), length);
      if (!read.ok) return false;
      if (read.object) {
        addControl(read.object);
        read.object->callback = callback;
      }
    } else if (container) {
      // Each nested container costs one recursion, so this limit bounds the stack that a malformed
      // file can use.
      if (depth >= kMaxDialogDepth) {
        AssertLog::report(AssertLog::Warning, __FILE__, __LINE__,
                          "GUI file: containers are nested too deeply");
        return false;
      }
      cursor.consumedByOther();
      GUIChunkCursor inner(cursor.stream(), length);
      // The outer chunk opens before the head is read and so is not counted; the data container is
      // counted here, before its contents.
      if (count.known) {
        if (count.remaining == 0) {
          count.finished = true;
          return inner.skipBody();
        }
        --count.remaining;
      }
      if (!readChunks(inner, count, depth + 1)) return false;
      if (!count.finished && !inner.skipBody()) return false;
      // The container was already counted above, and falling through would count it twice.
      continue;
    }
    if (count.known) {
      if (count.remaining == 0) {
        count.finished = true;
      } else {
        --count.remaining;
      }
    }
  }
  return !cursor.failed();
}

bool GUIManager::load(StreamIO& stream) {
  // The old contents go before anything is read. A failed load does not bring them back, and
  // objects added before the failure stay.
  clear();
  GUIChunkCursor top(stream, GUIChunkCursor::kUnbounded);
  GUILoadCount count;
  // A stream that simply ends early can leave the cursor unfailed, so the count must have finished
  // too.
  if (!readChunks(top, count, 0) || !count.finished) return false;
  if (dialogs) setActiveDialog(dialogs, nullptr);
  if (controls) setFocusControl(controls);
  return true;
}

bool GUIManager::loadFile(const char* name) {
  if (!name) return false;
  plat::File file;
  if (!file.open(name, plat::FileAccess::Read, plat::FileCreate::OpenExisting)) return false;
  FileRStream stream(&file);
  bool loaded = load(stream);
  stream.close();
  file.close();
  return loaded;
}

bool GUIManager::saveFile(const char* name) {
  if (!name) return false;
  std::vector<uint8_t> bytes(8 + size_t(getChunkSize()));
  MemRWStream stream(uint32_t(bytes.size()), bytes.data());
  // A final position other than the computed size means that getChunkSize and write disagree; the
  // existing file is then left untouched. An empty manager gives 28 bytes.
  if (!write(stream) || stream.getPosition() != bytes.size()) return false;
  return plat::replaceFileAtomically(name, bytes.data(), bytes.size());
}
