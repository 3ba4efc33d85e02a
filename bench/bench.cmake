# Benchmarks: not tests; run them by hand (see README).
find_package(benchmark REQUIRED)
