/*
 * Finds the test data directory, reads files whole, and makes uniquely named temporary
 * directories.
 */
#include "tests/support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>

namespace testsupport {

std::filesystem::path dataDir() {
    const char* dir = std::getenv("BANDORA_TEST_DATA");
    // The fallback is relative, so it resolves against the current directory.
    return dir ? std::filesystem::path(dir) : std::filesystem::path("data");
}

std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    EXPECT_TRUE(in.good()) << "cannot read " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

TempDir::TempDir() {
    std::random_device rd;
    auto base = std::filesystem::temp_directory_path();
    for (;;) {
        // create_directory answers false when the name already exists, so a clash draws a new
        // number.
        path_ = base / ("bandora-test-" + std::to_string(rd()));
        if (std::filesystem::create_directory(path_)) break;
    }
}

TempDir::~TempDir() {
    std::error_code ec;
    // The error_code form keeps the destructor from throwing.
    std::filesystem::remove_all(path_, ec);
}

}  // namespace testsupport
