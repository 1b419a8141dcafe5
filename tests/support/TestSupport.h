#pragma once
// Small helpers shared by every layer's tests.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

/// Directory of the calling test folder's data files (tests/<layer>/data).
std::filesystem::path dataDir();

/// Whole content of a file as bytes; fails the test when it cannot be read.
std::vector<std::uint8_t> readFileBytes(const std::filesystem::path& path);

/// A fresh, empty directory under the system's temporary directory, removed by the destructor.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
