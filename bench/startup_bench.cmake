# Starts the game program itself: it must be built first.
quorbel_add_benchmark(startup_bench ${CMAKE_SOURCE_DIR}/bench/startup_bench.cpp)
target_compile_definitions(startup_bench PRIVATE QUORBEL_BINARY="$<TARGET_FILE:quorbel>")
add_dependencies(startup_bench quorbel)
