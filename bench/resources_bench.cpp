// Reading a synthetic resource file of about 64 MB (mostly encoded images, some with density variants,
// plus a theme of a few thousand keys) through the Resources constructor from a file stream, next to the
// limit such a reading can reach: a plain read() of the same file into freshly allocated memory.
//
// The file is written to a temporary path by the first benchmark, or to BANDORA_RESOURCES_BENCH_FILE when
// that is set. The readings take that file as it is when it exists, so a run filtered to the writing
// benchmark followed by a run filtered to a reading one measures the reading alone in its own process,
// for example under /usr/bin/time -v.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <malloc.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>

#include "resources/Resources.h"
#include "tests/resources/ResourceTestSupport.h"
#include "tests/support/InstallPort.h"
#include "tools/ResourceWriter.h"

namespace {

constexpr std::size_t TARGET_SIZE = 64u * 1024 * 1024;

void writeSyntheticFile(const std::filesystem::path& path) {
    std::mt19937 random(7);
    restool::ResourceWriter w;
    w.header(1, 5, {"benchmark"});
    std::vector<std::uint8_t> png = restest::makePng(16, 16);
    std::size_t written = 0;
    int count = 0;
    // Bytes that look like a PNG file, padded to the wanted size: the reader never decodes them.
    auto imageBytes = [&](std::size_t size) {
        std::vector<std::uint8_t> bytes(png.begin(), png.end());
        bytes.resize(std::max(size, png.size()));
        for (std::size_t i = png.size(); i < bytes.size(); i += 4)
            bytes[i] = static_cast<std::uint8_t>(random());
        return bytes;
    };
    while (written < TARGET_SIZE - 512 * 1024) {
        std::string id = "image" + std::to_string(count++) + ".png";
        if (count % 10 == 0) {
            restool::MultiImageRecord multi;
            for (int density : {30, 50, 60})
                multi.variants.push_back({density, imageBytes(8 * 1024 + random() % 16384)});
            for (const auto& v : multi.variants) written += v.data.size();
            w.image(id, multi);
        } else {
            std::size_t size = count % 100 == 0 ? 1024 * 1024 : 4 * 1024 + random() % (56 * 1024);
            restool::EncodedImageRecord r{imageBytes(size), 0xF1,
                                          restool::EncodedImageRecord::Size{16, 16, true}};
            written += size;
            w.image(id, r);
        }
    }
    restool::ThemeRecord theme;
    const char* uiids[] = {"Button", "Label", "Form", "Title", "TextField", "Tab", "Container", "Dialog"};
    for (int i = 0; i < 150; ++i) {
        std::string uiid = std::string(uiids[i % 8]) + std::to_string(i);
        for (const char* state : {"", "sel#", "press#"}) {
            std::string prefix = uiid + "." + state;
            theme.color(prefix + "fgColor", static_cast<std::int32_t>(random()))
                .color(prefix + "bgColor", static_cast<std::int32_t>(random()))
                .transparency(prefix + "transparency", 255)
                .spacing(prefix + "padding", 1, 2, 3, 4)
                .spacing(prefix + "margin", 0, 0, 0, 0)
                .font(prefix + "font", restool::FontProperty{std::nullopt, 0, 1, 8, std::nullopt})
                .border(prefix + "border", {restool::RoundBorder{4, 4, 0x336699}, {}, {}});
        }
        theme.text(uiid + ".bgImage", "image" + std::to_string(i) + ".png").align(uiid + ".align", 1);
    }
    w.theme("Theme", theme);
    w.writeTo(path);
}

const char* givenPath() {
    return std::getenv("BANDORA_RESOURCES_BENCH_FILE");
}

std::filesystem::path benchPath() {
    const char* given = givenPath();
    return given ? std::filesystem::path(given)
                 : std::filesystem::temp_directory_path() /
                       ("bandora-resources-bench-" + std::to_string(getpid()) + ".res");
}

struct BenchFile {
    std::filesystem::path path;
    bool temporary = false;
    std::uintmax_t size = 0;

    BenchFile() {
        testsupport::installPort();
        path = benchPath();
        temporary = givenPath() == nullptr;
        if (!std::filesystem::exists(path)) writeSyntheticFile(path);
        size = std::filesystem::file_size(path);
        malloc_trim(0);
    }
    ~BenchFile() {
        if (temporary) std::filesystem::remove(path);
    }
};

const BenchFile& benchFile() {
    static BenchFile file;
    return file;
}

long statusKilobytes(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(field, 0) == 0) return std::atol(line.c_str() + std::string(field).size());
    }
    return -1;
}

void readThroughConstructor(const BenchFile& file) {
    std::ifstream stream(file.path, std::ios::binary);
    kit::Resources resources(stream, -1);
    benchmark::DoNotOptimize(resources.getImage("image1.png"));
}

void countBytes(benchmark::State& state, const BenchFile& file) {
    // Google Benchmark prints bytes per second in binary units: its "G/s" is GiB/s.
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size));
    state.counters["file_MB"] = static_cast<double>(file.size) / (1000 * 1000);
}

// Writing the file; run alone, it is the step that prepares BANDORA_RESOURCES_BENCH_FILE for a reading
// measured in a process of its own.
void BM_WriteResourceFile(benchmark::State& state) {
    const std::filesystem::path path = benchPath();
    for (auto _ : state) writeSyntheticFile(path);
    const auto size = std::filesystem::file_size(path);
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * size));
    // The readings that follow take this file; a temporary one is removed when the process ends.
    benchFile();
}
BENCHMARK(BM_WriteResourceFile)->Iterations(1)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limit: the whole file read() into memory allocated for each read, which the kernel hands out
// untouched (an allocation this large is mapped afresh and unmapped when freed).
void BM_PlainReadIntoFreshMemory(benchmark::State& state) {
    const BenchFile& file = benchFile();
    for (auto _ : state) {
        int fd = ::open(file.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("cannot open the file");
            break;
        }
        std::unique_ptr<char[]> buffer(new char[file.size]);
        std::size_t done = 0;
        while (done < file.size) {
            ssize_t n = ::read(fd, buffer.get() + done, file.size - done);
            if (n <= 0) break;
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.get());
        if (done != file.size) {
            state.SkipWithError("short read");
            break;
        }
    }
    countBytes(state, file);
}
BENCHMARK(BM_PlainReadIntoFreshMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// The reading as the first one in a fresh process meets it: the memory of the previous reading is handed
// back to the kernel between reads (outside the timing), so every reading touches fresh pages.
void BM_ReadResourceFileFreshMemory(benchmark::State& state) {
    const BenchFile& file = benchFile();
    for (auto _ : state) {
        readThroughConstructor(file);
        state.PauseTiming();
        malloc_trim(0);
        state.ResumeTiming();
    }
    countBytes(state, file);
}
BENCHMARK(BM_ReadResourceFileFreshMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// Repeated readings in one process: the allocator hands each reading the memory the previous one freed,
// so no page is touched for the first time.
void BM_ReadResourceFileReusedMemory(benchmark::State& state) {
    const BenchFile& file = benchFile();
    for (auto _ : state) readThroughConstructor(file);
    countBytes(state, file);
}
BENCHMARK(BM_ReadResourceFileReusedMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// Peak memory of one reading, relative to the file's size: the peak resident size is reset just before
// the reading (Linux: clear_refs 5) and read back after it, so writing the file does not count.
void BM_ReadResourceFilePeakMemory(benchmark::State& state) {
    const BenchFile& file = benchFile();
    for (auto _ : state) {
        malloc_trim(0);
        { std::ofstream("/proc/self/clear_refs") << "5"; }
        long before = statusKilobytes("VmRSS:");
        readThroughConstructor(file);
        long peak = statusKilobytes("VmHWM:");
        state.counters["peak_over_file"] =
            static_cast<double>(peak - before) * 1024 / static_cast<double>(file.size);
    }
}
BENCHMARK(BM_ReadResourceFilePeakMemory)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace
