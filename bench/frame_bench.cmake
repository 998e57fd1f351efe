quorbel_add_benchmark(frame_bench ${CMAKE_SOURCE_DIR}/bench/frame_bench.cpp)
