// Drawing on the board: vertices as the board takes them (x and y modulo
// 4096, 1/w, per-unit s/w and t/w) become one draw of the pipeline program
// with the board's state as uniforms, after the cull test on their sign.

#define GL_GLEXT_PROTOTYPES
#include <GL/gl.h>
#include <GL/glext.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <set>
#include <string>

#include "platform/glide/Board.h"
#include "platform/glide/BoardShaders.h"

namespace glidelayer {

namespace {
struct Vert {
  float x, y, w, oow;
  float r, g, b, a;
  float s0, t0, s1, t1;
};

GLuint compile(GLenum kind, const char* text) {
  const GLuint shader = glCreateShader(kind);
  glShaderSource(shader, 1, &text, nullptr);
  glCompileShader(shader);
  GLint ok = 0;
  glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048];
    glGetShaderInfoLog(shader, sizeof log, nullptr, log);
    std::fprintf(stderr, "glide: shader: %s\n", log);
    glDeleteShader(shader);
    return 0;
  }
  return shader;
}

GLuint link(const char* vertex, const char* fragment) {
  const GLuint v = compile(GL_VERTEX_SHADER, vertex), f = compile(GL_FRAGMENT_SHADER, fragment);
  if (v == 0 || f == 0) return 0;
  const GLuint program = glCreateProgram();
  glAttachShader(program, v);
  glAttachShader(program, f);
  glLinkProgram(program);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(program, GL_LINK_STATUS, &ok);
  if (!ok) {
    glDeleteProgram(program);
    return 0;
  }
  return program;
}

float screenCoordinate(float v) {
  // The board keeps 12 integer bits and 4 of fraction.
  return v - 4096.0f * std::floor(v / 4096.0f);
}

Vert convert(const glide::GrVertex& in, bool ownUnit1W) {
  Vert v{};
  const float oow = in.oow > 1e-30f ? in.oow : 1e-30f;
  v.x = screenCoordinate(in.x);
  v.y = screenCoordinate(in.y);
  v.w = 1.0f / oow;
  v.oow = oow;
  v.r = in.r;
  v.g = in.g;
  v.b = in.b;
  v.a = in.a;
  v.s0 = in.tmuvtx[0].sow / oow;
  v.t0 = in.tmuvtx[0].tow / oow;
  const float w1 = ownUnit1W && in.tmuvtx[1].oow > 1e-30f ? in.tmuvtx[1].oow : oow;
  v.s1 = in.tmuvtx[1].sow / w1;
  v.t1 = in.tmuvtx[1].tow / w1;
  return v;
}

// Twice the signed area, y down: positive for clockwise on the screen.
float signedArea(const Vert* v, int32_t n) {
  float area = 0.0f;
  for (int32_t i = 0; i < n; ++i) {
    const Vert& a = v[i];
    const Vert& b = v[(i + 1) % n];
    area += a.x * b.y - b.x * a.y;
  }
  return area;
}

bool culled(const Vert* v, int32_t n) {
  const BoardState& b = board();
  if (b.cull == 0) return false;
  const float area = signedArea(v, n);
  return b.cull == 1 ? area < 0.0f : area > 0.0f;
}

GLenum blendFactor(int32_t code, bool destination) {
  switch (code) {
    case 0: return GL_ZERO;
    case 1: return GL_SRC_ALPHA;
    case 2: return destination ? GL_SRC_COLOR : GL_DST_COLOR;
    case 3: return GL_DST_ALPHA;
    case 4: return GL_ONE;
    case 5: return GL_ONE_MINUS_SRC_ALPHA;
    case 6: return destination ? GL_ONE_MINUS_SRC_COLOR : GL_ONE_MINUS_DST_COLOR;
    case 7: return GL_ONE_MINUS_DST_ALPHA;
    default: unsupported("blend factor", code); return GL_ONE;
  }
}

void colourOf(uint32_t argb, float out[4]) {
  out[0] = float(argb >> 16 & 255) / 255.0f;
  out[1] = float(argb >> 8 & 255) / 255.0f;
  out[2] = float(argb & 255) / 255.0f;
  out[3] = float(argb >> 24 & 255) / 255.0f;
}

GLint at(const char* name) { return glGetUniformLocation(board().program, name); }

void bindUnit(int32_t i, const Unit& u, GLint textureSlot, GLint tableSlot) {
  glActiveTexture(GLenum(GL_TEXTURE0 + 2 * i));
  glBindTexture(GL_TEXTURE_2D, u.source != nullptr ? u.source->name : 0);
  glUniform1i(textureSlot, 2 * i);
  glActiveTexture(GLenum(GL_TEXTURE0 + 2 * i + 1));
  glBindTexture(GL_TEXTURE_2D, u.table);
  glUniform1i(tableSlot, 2 * i + 1);
}

// What unit 0 does with unit 1's texel: 0 its own, 1 times it, 2 only it.
int32_t unitCombine(const Unit& u) {
  if (u.rgbFunction == 1) return 0;
  if (u.rgbFunction == 3 && u.rgbFactor == 1) return 1;
  if (u.rgbFunction == 3 && u.rgbFactor == 8) return 2;
  unsupported("texture combine", u.rgbFunction * 16 + u.rgbFactor);
  return 0;
}

void setUniforms() {
  BoardState& b = board();
  glUseProgram(b.program);
  glUniform2f(at("screen"), float(b.width), float(b.height));
  const Unit* u = b.units;
  const auto format = [](const Unit& x) { return x.source != nullptr ? x.source->format : 0; };
  const auto levels = [](const Unit& x) { return x.source != nullptr ? x.source->levels : 1; };
  glUniform4i(at("unit0"), format(u[0]), levels(u[0]), u[0].filter, unitCombine(u[0]));
  glUniform4i(at("unit1"), format(u[1]), levels(u[1]), u[1].filter, 0);
  glUniform4i(at("clamps"), u[0].clampS, u[0].clampT, u[1].clampS, u[1].clampT);
  const auto side = [](const Unit& x, bool w) {
    return x.source != nullptr ? float(w ? x.source->width : x.source->height) : 1.0f;
  };
  glUniform4f(at("sizes"), side(u[0], true), side(u[0], false), side(u[1], true),
              side(u[1], false));
  bindUnit(0, u[0], at("texture0"), at("table0"));
  bindUnit(1, u[1], at("texture1"), at("table1"));
  const Combine& c = b.colourCombine;
  const Combine& a = b.alphaCombine;
  glUniform4i(at("colourCombine"), c.function, c.factor, c.local, c.other);
  glUniform4i(at("alphaCombine"), a.function, a.factor, a.local, a.other);
  float constant[4], fog[4];
  colourOf(b.constant, constant);
  colourOf(b.fogColour, fog);
  glUniform4fv(at("constantColour"), 1, constant);
  glUniform3fv(at("fogColour"), 1, fog);
  glUniform1i(at("fogOn"), b.fogMode == 1 ? 1 : 0);
  glUniform1i(at("chromaOn"), b.chroma ? 1 : 0);
  glUniform3f(at("chromaKey"), float(b.chromaKey >> 16 & 255), float(b.chromaKey >> 8 & 255),
              float(b.chromaKey & 255));
  glUniform1i(at("depthOn"), b.depthMode != 0 ? 1 : 0);

  if (b.depthMode != 0) {
    static constexpr GLenum kCompare[] = {GL_NEVER,   GL_LESS,     GL_EQUAL,  GL_LEQUAL,
                                          GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(kCompare[std::clamp(b.depthFunction, 0, 7)]);
    glDepthMask(b.depthMask ? GL_TRUE : GL_FALSE);
  } else {
    glDisable(GL_DEPTH_TEST);
  }
  glEnable(GL_BLEND);
  glBlendFuncSeparate(blendFactor(b.blend[0], false), blendFactor(b.blend[1], true),
                      blendFactor(b.blend[2], false), blendFactor(b.blend[3], true));
  glColorMask(b.colourMask, b.colourMask, b.colourMask, b.alphaMask);
}
}  // namespace

bool buildPrograms() {
  BoardState& b = board();
  b.program = link(kPipelineVertexShader, kPipelineFragmentShader);
  b.presentProgram = link(kPresentVertexShader, kPresentFragmentShader);
  if (b.program == 0 || b.presentProgram == 0) return false;
  glGenVertexArrays(1, &b.vertexArray);
  glGenBuffers(1, &b.vertexBuffer);
  glBindVertexArray(b.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  glVertexAttribPointer(0, 4, GL_FLOAT, GL_FALSE, sizeof(Vert), nullptr);
  glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(Vert),
                        reinterpret_cast<void*>(offsetof(Vert, r)));
  glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(Vert),
                        reinterpret_cast<void*>(offsetof(Vert, s0)));
  return true;
}

void freePrograms() {
  BoardState& b = board();
  if (b.program != 0) glDeleteProgram(b.program);
  if (b.presentProgram != 0) glDeleteProgram(b.presentProgram);
  if (b.vertexBuffer != 0) glDeleteBuffers(1, &b.vertexBuffer);
  if (b.vertexArray != 0) glDeleteVertexArrays(1, &b.vertexArray);
  b.program = b.presentProgram = b.vertexBuffer = b.vertexArray = 0;
}

void draw(Primitive kind, const glide::GrVertex* const* vertices, int32_t count) {
  BoardState& b = board();
  if (!b.open || count <= 0) return;
  const bool ownUnit1W = (b.hints & 16) != 0;
  std::vector<Vert> verts;
  verts.reserve(size_t(count));
  for (int32_t i = 0; i < count; ++i) verts.push_back(convert(*vertices[i], ownUnit1W));
  GLenum mode = GL_POINTS;
  if (kind == Primitive::Lines) mode = GL_LINES;
  if (kind == Primitive::Fan) {
    if (count < 3 || culled(verts.data(), count)) return;
    mode = GL_TRIANGLE_FAN;
  }
  if (kind == Primitive::Triangles) {
    if (count != 3 || culled(verts.data(), 3)) return;
    mode = GL_TRIANGLES;
  }
  setUniforms();
  glBindVertexArray(b.vertexArray);
  glBindBuffer(GL_ARRAY_BUFFER, b.vertexBuffer);
  glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(verts.size() * sizeof(Vert)), verts.data(),
               GL_STREAM_DRAW);
  glDrawArrays(mode, 0, count);
}

void unsupported(const char* what, int32_t value) {
  static std::set<std::string> said;
  const std::string line = std::string(what) + " " + std::to_string(value);
  if (said.insert(line).second) std::fprintf(stderr, "glide: %s is not emulated\n", line.c_str());
}

}  // namespace glidelayer
