// Costs the theme manager and the resource reader pay per object: system fonts are created several
// times per theme installation, encoded images thousands of times per resource file.
#include <benchmark/benchmark.h>

#include "kit/graphics/EncodedImage.h"
#include "kit/graphics/Font.h"
#include "kit/graphics/ImageDecoder.h"
#include "tests/graphics/TestImages.h"
#include "tests/support/InstallPort.h"

namespace {

using testsupport::installPort;

void BM_CreateSystemFont(benchmark::State& state) {
    installPort();
    for (auto _ : state) benchmark::DoNotOptimize(kit::Font::createSystemFont(0, kit::Font::STYLE_BOLD, 8));
}
BENCHMARK(BM_CreateSystemFont);

void BM_StringWidth(benchmark::State& state) {
    installPort();
    auto font = kit::Font::createSystemFont(0, 0, 0);
    for (auto _ : state) benchmark::DoNotOptimize(font->stringWidth("Channel 16 156.800 MHz"));
}
BENCHMARK(BM_StringWidth);

void BM_CreateEncodedImage(benchmark::State& state) {
    // Object cost only: the bytes are moved in, never copied (ImageTest checks the buffer is the same).
    for (auto _ : state)
        benchmark::DoNotOptimize(kit::EncodedImage::create(std::vector<std::uint8_t>(), 64, 64, true));
}
BENCHMARK(BM_CreateEncodedImage);

void BM_DecodePng256(benchmark::State& state) {
    std::vector<std::uint32_t> pixels;
    for (std::uint32_t i = 0; i < 256 * 256; ++i) pixels.push_back(0xFF000000u | (i * 2654435761u >> 8));
    const auto png = testimages::png(256, 256, pixels);
    for (auto _ : state) benchmark::DoNotOptimize(kit::EncodedImage::create(png)->getRGB().size());
}
BENCHMARK(BM_DecodePng256);

// A 1 x 1 picture whose compressed stream goes on after its one row with range(0) MiB of zeros: decoding
// stops with the row, so the time stays that of the picture whatever the stream claims after it.
void BM_DecodePngPastItsRows(benchmark::State& state) {
    const std::vector<std::uint8_t> row = {0, 0x11, 0x22, 0x33, 0xFF};  // no filter, one RGBA pixel
    const auto png =
        testimages::pngOfStream(1, 1, testimages::zlibStream(row, std::size_t(state.range(0)) << 20, true));
    for (auto _ : state) benchmark::DoNotOptimize(kit::decodePng(png.data(), png.size()).argb.size());
    state.counters["file_bytes"] = static_cast<double>(png.size());
}
BENCHMARK(BM_DecodePngPastItsRows)->Arg(0)->Arg(64)->Arg(1024)->Unit(benchmark::kMicrosecond);

void BM_DecodeJpeg256(benchmark::State& state) {
    const auto jpeg = testimages::jpeg(256, 256, testimages::solid(256, 256, 0xFF336699u));
    for (auto _ : state) benchmark::DoNotOptimize(kit::EncodedImage::create(jpeg)->getRGB().size());
}
BENCHMARK(BM_DecodeJpeg256);

}  // namespace
