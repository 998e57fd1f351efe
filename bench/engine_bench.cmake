quorbel_add_benchmark(engine_bench ${CMAKE_SOURCE_DIR}/bench/engine_bench.cpp)
