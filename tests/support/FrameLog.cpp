/*
 * Reads the frame log afresh on every query, counting lines that begin "frame " and looking for
 * one that begins "close ". The constructor empties the file so counts start at zero.
 */
#include "tests/support/FrameLog.h"

#include <fstream>
#include <string>
#include <thread>

using namespace std::chrono_literals;

namespace testsupport {

FrameLog::FrameLog(std::filesystem::path path) : path_(std::move(path)) {
    std::ofstream(path_, std::ios::trunc).close();
}

int FrameLog::frames() const {
    std::ifstream in(path_);
    int frames = 0;
    // rfind with position 0 tests only for a prefix.
    for (std::string line; std::getline(in, line);) frames += line.rfind("frame ", 0) == 0 ? 1 : 0;
    return frames;
}

bool FrameLog::windowClosed() const {
    std::ifstream in(path_);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("close ", 0) == 0) return true;
    }
    return false;
}

void FrameLog::settle(int before, std::chrono::seconds limit) const {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (frames() <= before && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(20ms);
    int last = frames();
    // Both phases share one deadline; with before = 3, it waits for a fourth frame, then for eight
    // unchanged 50 ms samples in a row.
    for (int quiet = 0; quiet < 8 && std::chrono::steady_clock::now() < deadline;) {
        std::this_thread::sleep_for(50ms);
        const int now = frames();
        // Any new frame resets the run of quiet samples to zero.
        quiet = now == last ? quiet + 1 : 0;
        last = now;
    }
}

}  // namespace testsupport
