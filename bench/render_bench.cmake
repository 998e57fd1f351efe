quorbel_add_benchmark(render_bench ${CMAKE_SOURCE_DIR}/bench/render_bench.cpp)
