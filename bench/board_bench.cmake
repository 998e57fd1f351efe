quorbel_add_benchmark(board_bench ${CMAKE_SOURCE_DIR}/bench/board_bench.cpp)
