// Runs the rasteriser benchmarks and then prints how the scene's two paths
// compare with llvmpipe doing the same work in the same run. On a shared
// machine, repeat and interleave them:
//   bench_raster --benchmark_filter=Scene --benchmark_repetitions=5
//                --benchmark_enable_random_interleaving=true

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& run : runs) {
      // Single runs, and the medians of repeated ones; the fastest counts.
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      if (run.error_occurred || (run.run_type != Run::RT_Iteration && !median)) continue;
      const double t = run.GetAdjustedRealTime();
      auto [at, added] = fastest_.emplace(run.run_name.function_name, t);
      if (!added && t < at->second) at->second = t;
    }
    ConsoleReporter::ReportRuns(runs);
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    ratio("span sorter", "SceneSorted", "llvmpipe with a depth test", "SceneLlvmpipeDepthTest");
    ratio("immediate path", "SceneImmediate", "llvmpipe without one", "SceneLlvmpipe");
  }

 private:
  void ratio(const char* ourName, const std::string& ours, const char* theirName,
             const std::string& theirs) {
    const auto a = fastest_.find(ours), b = fastest_.find(theirs);
    if (a == fastest_.end() || b == fastest_.end() || a->second <= 0.0) return;
    std::printf("%s: %.2fx as fast as %s\n", ourName, b->second / a->second, theirName);
  }

  std::map<std::string, double> fastest_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
  return 0;
}
