#include "gfx/gl/PolygonBatch.h"

#include <GL/gl.h>
#include <GL/glext.h>

#include <cstddef>
#include <cstring>

#include "gfx/gl/EntryPoints.h"

namespace ogl {

namespace {
PolygonBatch* active = nullptr;  // the batch holding polygons back
}  // namespace

PolygonBatch::~PolygonBatch() {
  if (active == this) {
    active = nullptr;
    setPendingDraw(nullptr);
  }
}

void PolygonBatch::drawActive() {
  if (active != nullptr) active->draw();
}

void PolygonBatch::beginPolygon(int32_t count, bool textured, bool oneUnit,
                                const float* fogColour) {
  const int32_t needed = 3 * (count - 2);
  const bool fogged = fogColour != nullptr && fogs();
  const bool otherFog =
      fogged != fogged_ || (fogged && std::memcmp(fogColour, fogColour_, 3 * sizeof(float)) != 0);
  if (count_ > 0 &&
      (textured != textured_ || oneUnit != oneUnit_ || otherFog || count_ + needed > kMaxVertices))
    draw();
  if (active != nullptr && active != this) active->draw();
  textured_ = textured;
  oneUnit_ = oneUnit;
  fogged_ = fogged;
  if (fogged) std::memcpy(fogColour_, fogColour, 3 * sizeof(float));
  polygonVertices_ = 0;
}

void PolygonBatch::put(const Vertex& v) {
  if (count_ == kMaxVertices) draw();  // a polygon larger than the batch: drawn in pieces
  vertices_[count_++] = v;
}

void PolygonBatch::addVertex(const float position[4], const float colour[4], const float* st,
                             float fog) {
  Vertex v;
  std::memcpy(v.position, position, sizeof v.position);
  std::memcpy(v.colour, colour, sizeof v.colour);
  v.fog = fogged_ ? fog : 0.0f;
  allWhite_ =
      allWhite_ && colour[0] == 1.0f && colour[1] == 1.0f && colour[2] == 1.0f && colour[3] == 1.0f;
  if (textured_ && st != nullptr) {
    v.st[0] = st[0];
    v.st[1] = st[1];
  } else {
    v.st[0] = v.st[1] = 0.0f;
  }
  const int32_t n = polygonVertices_++;
  if (n == 0) {
    first_ = v;
  } else if (n >= 2 && textured_) {
    // In the order Mesa takes a polygon's triangles, the first vertex last:
    // the same order gives the same rounding, and so the same pixels.
    put(previous_);
    put(v);
    put(first_);
  } else if (n >= 2) {
    put(first_);  // as Mesa takes a fan's
    put(previous_);
    put(v);
  }
  previous_ = v;
  if (count_ > 0 && active != this) {
    active = this;
    setPendingDraw(drawActive);
  }
}

void PolygonBatch::endPolygon() { polygonVertices_ = 0; }

void PolygonBatch::draw() {
  if (active == this) {
    active = nullptr;
    setPendingDraw(nullptr);
  }
  if (count_ == 0) return;
  const EntryPoints& g = rawGl();
  constexpr GLsizei stride = sizeof(Vertex);
  const bool replace = textured_ && oneUnit_ && allWhite_;
  g.EnableClientState(GL_VERTEX_ARRAY);
  g.VertexPointer(4, GL_FLOAT, stride, vertices_[0].position);
  if (!replace) {
    g.EnableClientState(GL_COLOR_ARRAY);
    g.ColorPointer(4, GL_FLOAT, stride, vertices_[0].colour);
  }
  if (textured_) {
    g.EnableClientState(GL_TEXTURE_COORD_ARRAY);
    g.TexCoordPointer(2, GL_FLOAT, stride, vertices_[0].st);
  }
  if (fogged_) {
    static const GLfloat kStart = 0.0f, kEnd = 1.0f;
    g.Fogi(GL_FOG_MODE, GL_LINEAR);
    g.Fogfv(GL_FOG_START, &kStart);
    g.Fogfv(GL_FOG_END, &kEnd);
    g.Fogi(GL_FOG_COORDINATE_SOURCE_EXT, GL_FOG_COORDINATE_EXT);
    g.Fogfv(GL_FOG_COLOR, fogColour_);
    g.EnableClientState(GL_FOG_COORDINATE_ARRAY_EXT);
    fogCoordPointer_(GL_FLOAT, stride, &vertices_[0].fog);
    g.Enable(GL_FOG);
  }
  if (replace) g.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  g.DrawArrays(GL_TRIANGLES, 0, count_);
  if (replace) g.TexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_MODULATE);
  if (fogged_) {
    g.Disable(GL_FOG);
    g.DisableClientState(GL_FOG_COORDINATE_ARRAY_EXT);
  }
  g.DisableClientState(GL_VERTEX_ARRAY);
  if (!replace) g.DisableClientState(GL_COLOR_ARRAY);
  if (textured_) g.DisableClientState(GL_TEXTURE_COORD_ARRAY);
  const Vertex& last = vertices_[count_ - 1];
  g.Color4fv(last.colour);
  if (textured_) g.TexCoord2fv(last.st);
  count_ = 0;
  allWhite_ = true;
}

}  // namespace ogl
