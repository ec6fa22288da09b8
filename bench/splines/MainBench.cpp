// One program for the spline benchmarks: sampling (SplinesBench.cpp), the distance query and
// followers (FollowersBench.cpp).
#include <benchmark/benchmark.h>

BENCHMARK_MAIN();
