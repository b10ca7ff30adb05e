#pragma once
// A hidden OpenGL context for benchmarks that compare the software
// rasteriser with Mesa: an SDL window on the offscreen video driver,
// nearest texturing, perspective-correct, with or without a depth test.
// llvmpipe's thread count is the environment's: LP_NUM_THREADS (0: it draws
// on the calling thread, one core; unset: Mesa's default, a thread a core).

#include <cstdint>
#include <string>
#include <vector>

namespace bench {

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
  // llvmpipe's rendering threads as the environment sets them, -1 unset.
  static int32_t threads();
  // "one core", "1 thread(s)", "default threads": for the labels.
  static std::string threadsLabel();

  // An RGBA texture, sampled nearest or, `filtered`, bilinear.
  void setTexture(const uint8_t* rgba, int32_t width, int32_t height, bool filtered = false);
  // Uploads the triangles once. With `depthTest` each pixel keeps the
  // nearest triangle (larger q, a less-than test on a depth buffer);
  // without it the last one drawn.
  void setTriangles(const GLBenchTriangle* triangles, int32_t count, bool depthTest);
  // Clears, draws the uploaded triangles and waits for the end; with
  // `upload`, the triangles are uploaded again first, as a renderer that
  // makes its vertices each frame must.
  void draw(bool upload = false);

 private:
  void* window_ = nullptr;
  void* context_ = nullptr;
  uint32_t texture_ = 0, buffer_ = 0;
  int32_t width_ = 0, height_ = 0, count_ = 0;
  bool depthTest_ = false;
  std::vector<float> data_;
  std::string error_;
};

}  // namespace bench
