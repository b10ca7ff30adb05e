// Runs the rasteriser benchmarks and then prints how each compares with
// llvmpipe doing the same work in the same run. llvmpipe's threads are the
// environment's (LP_NUM_THREADS=0 one core, 1 one thread, unset Mesa's
// default); scripts/bench.sh runs this with each. On a shared machine,
// repeat and interleave them:
//   bench_raster --benchmark_filter=Scene --benchmark_repetitions=5
//                --benchmark_enable_random_interleaving=true

#include <cstdlib>
#include <string>

#include "bench/raster/GLBench.h"
#include "bench/support/RatioReporter.h"

int main(int argc, char** argv) {
  const std::string threads = " (llvmpipe " + bench::GLBench::threadsLabel() + ")";
  return benchsupport::runWithRatios(
      argc, argv,
      {{"span sorter against llvmpipe with a depth test" + threads, "SceneSorted",
        "SceneLlvmpipeDepthTest"},
       {"immediate path against llvmpipe without one" + threads, "SceneImmediate", "SceneLlvmpipe"},
       {"OpenGL table against llvmpipe drawing the same triangles" + threads, "SceneOpenGLTable",
        "SceneLlvmpipeUploaded"},
       {"Glide table against llvmpipe drawing the same triangles" + threads, "SceneGlideTable",
        "SceneLlvmpipeUploaded"}});
}
