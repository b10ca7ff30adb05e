// The main of a benchmark program whose pairs are registered beside their
// benchmarks (BENCHMARK_RATIO): it runs them and prints their ratios.

#include "bench/support/RatioReporter.h"

int main(int argc, char** argv) {
  return benchsupport::runWithRatios(argc, argv, benchsupport::registeredPairs());
}
