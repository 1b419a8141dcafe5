#pragma once
// The desktop port's frame log (BANDORA_FRAME_LOG) read from outside the program: it tells a test when
// the window has painted and when it has settled.
#include <chrono>
#include <filesystem>

namespace testsupport {

class FrameLog {
public:
    /// Starts the log empty at path.
    explicit FrameLog(std::filesystem::path path);

    const std::filesystem::path& path() const { return path_; }

    /// Frames presented so far.
    int frames() const;

    /// Whether the window closed as the program's own last step: its end went the main thread's way.
    bool windowClosed() const;

    /// Waits for a frame after the given count, then for the window to stay unchanged for a moment
    /// (400 ms without a new frame); gives up after limit.
    void settle(int before = 0, std::chrono::seconds limit = std::chrono::seconds(10)) const;

private:
    std::filesystem::path path_;
};

}  // namespace testsupport
