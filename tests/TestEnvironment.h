#pragma once
#include <gtest/gtest.h>

#include <string>

namespace quorbel_test {

/// Every test program runs with the build's resource tree as its resource root, a fresh
/// temporary settings directory, a manual clock and a fixed random seed.
class Environment : public ::testing::Environment {
public:
    void SetUp() override;
    void TearDown() override;
};

/// A fresh empty directory under the system's temporary directory (removed at exit).
std::string makeTempDir(const std::string& prefix);
/// Full path of a file under tests/fixtures.
std::string fixturePath(const std::string& relative);

} // namespace quorbel_test
