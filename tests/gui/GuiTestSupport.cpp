#include "GuiTestSupport.h"

#include "Core/code/Point.h"
#include "Core/code/Rect.h"
#include "gfx/GFXBitmap.h"

namespace guitest {

namespace {

RecordingSurface* rec(GFXSurface* s) { return static_cast<RecordingSurface*>(s); }
std::string pt(const Point2I* p) { return std::to_string(p->x) + "," + std::to_string(p->y); }
std::string rc(const RectI* r) {
  return std::to_string(r->x0) + "," + std::to_string(r->y0) + "-" + std::to_string(r->x1) + "," +
         std::to_string(r->y1);
}

}  // namespace

RecordingSurface::RecordingSurface(int32_t w, int32_t h) : GFXSurface(&table_) {
  width = w;
  height = h;
  table_.drawLine = [](GFXSurface* s, const Point2I* a, const Point2I* b, uint8_t c) {
    rec(s)->calls.push_back("line " + pt(a) + " " + pt(b) + " " + std::to_string(c));
  };
  table_.drawRect = [](GFXSurface* s, const RectI* r, uint8_t c) {
    rec(s)->calls.push_back("rect " + rc(r) + " " + std::to_string(c));
  };
  table_.fillRect = [](GFXSurface* s, const RectI* r, float, uint8_t c) {
    rec(s)->calls.push_back("fill " + rc(r) + " " + std::to_string(c));
  };
  table_.drawBitmap = [](GFXSurface* s, GFXBitmap* b, const Point2I* at, uint32_t) {
    rec(s)->calls.push_back("bitmap " + std::to_string(b->width) + "x" + std::to_string(b->height) +
                            " at " + pt(at));
  };
  table_.drawBitmapRegion = [](GFXSurface* s, GFXBitmap*, const RectI* r, const Point2I* at,
                               uint32_t) {
    rec(s)->calls.push_back("region " + rc(r) + " at " + pt(at));
  };
  table_.drawBitmapStretch = [](GFXSurface* s, GFXBitmap* b, const Point2I* at,
                                const Point2I* extent, uint32_t) {
    rec(s)->calls.push_back("stretch " + std::to_string(b->width) + "x" +
                            std::to_string(b->height) + " at " + pt(at) + " to " + pt(extent));
  };
  table_.drawText = [](GFXSurface* s, GFXFont* f, const Point2I* at, const char* t) -> int32_t {
    rec(s)->calls.push_back("text " + pt(at) + " \"" + t + "\"");
    return at->x + f->getStringWidth(t) - 1;
  };
  table_.drawTextAligned = [](GFXSurface* s, GFXFont* f, const RectI* box,
                              const char* t) -> int32_t {
    rec(s)->calls.push_back("boxtext " + rc(box) + " fmt " + std::to_string(f->alignFlags) +
                            " fg " + std::to_string(f->foreColour) + " \"" + t + "\"");
    return box->x0 + f->getStringWidth(t) - 1;
  };
}

std::vector<Notification>& notifications() {
  static std::vector<Notification> all;
  return all;
}

int32_t logCallback(void* object, uint32_t message, GUIParam p1, GUIParam p2) {
  notifications().push_back({object, message, p1, p2});
  return 0;
}

std::vector<uint32_t> messagesAbout(const void* object) {
  std::vector<uint32_t> out;
  for (const Notification& n : notifications()) {
    if (n.object == object) out.push_back(n.message);
  }
  return out;
}

int countOf(const void* object, uint32_t message) {
  int n = 0;
  for (const Notification& e : notifications()) n += e.object == object && e.message == message;
  return n;
}

}  // namespace guitest
