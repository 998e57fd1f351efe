/*
 * Runs the linked tests under one shared environment, which GoogleTest owns.
 */
#include <gtest/gtest.h>

#include "TestEnvironment.h"

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new quorbel_test::Environment());
    return RUN_ALL_TESTS();
}
