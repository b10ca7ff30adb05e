#pragma once
// A hidden OpenGL context for benchmarks that compare the software
// rasteriser with Mesa: an SDL window on the offscreen video driver, one
// rendering thread in llvmpipe, nearest texturing, no depth test.

#include <cstdint>
#include <string>

namespace plat {

// One screen triangle: pixel x, y and clip w (q = 1 / w) and u, v per vertex.
struct GLBenchTriangle {
  float x[3], y[3], w[3], u[3], v[3];
};

class GLBench {
 public:
  GLBench() = default;
  ~GLBench();
  GLBench(const GLBench&) = delete;
  GLBench& operator=(const GLBench&) = delete;

  // False when no GL context can be made (the reason in error()).
  bool open(int32_t width, int32_t height);
  void close();
  const std::string& error() const { return error_; }
  std::string renderer() const;

  // An RGBA texture, sampled nearest.
  void setTexture(const uint8_t* rgba, int32_t width, int32_t height);
  // Clears, draws the triangles perspective-correct, and waits for the end.
  void draw(const GLBenchTriangle* triangles, int32_t count);

 private:
  void* window_ = nullptr;
  void* context_ = nullptr;
  uint32_t texture_ = 0;
  int32_t width_ = 0, height_ = 0;
  std::string error_;
};

}  // namespace plat
