quorbel_add_benchmark(map_bench ${CMAKE_SOURCE_DIR}/bench/map_bench.cpp)
