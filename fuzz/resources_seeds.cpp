// Writes the reader fuzz targets' seed corpus: small resource files made with the writer.
// Usage: resources_seeds <directory>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "tests/resources/ResourceSamples.h"

namespace {

// Opening with trunc replaces any file of that name, so a rerun rewrites the corpus in place.
void save(const std::filesystem::path& dir, const char* name, const restool::Bytes& bytes) {
    std::ofstream out(dir / name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <directory>\n", argv[0]);
        // Exit status 2 marks a usage error, kept apart from the success of 0.
        return 2;
    }
    std::filesystem::path dir(argv[1]);
    // This creates missing parent directories and does nothing when the directory already exists.
    std::filesystem::create_directories(dir);
    using restool::ResourceWriter;
    save(dir, "seed-every-kind", restest::everyKindFile());
    save(dir, "seed-unversioned", restest::unversionedFile());
    // This is the output of a writer with no entries, the smallest file the writer produces.
    save(dir, "seed-empty", ResourceWriter().bytes());
    // A single one-byte data entry, written with password().
    save(dir, "seed-password", ResourceWriter().data("d", {1}).password().bytes());

    // The border's eight image names are all "i", which the image entry written beside this theme
    // provides.
    restool::ThemeRecord gradients;
    gradients.gradient("bgGradient", restool::GradientProperty{1, 2, 0.5f, 0.5f, 1.0f})
        .background("Form.background", restool::BackgroundProperty{0xF8, "", 0, 3, 4, 0.1f, 0.9f, 2.0f})
        .font("font", restool::FontProperty{std::nullopt, 64, 6, 16, std::nullopt})
        .border("border", {restool::ImageListBorder{{"i", "i", "i", "i", "i", "i", "i", "i"}}, {}, {}});
    save(dir, "seed-minor1-theme",
         ResourceWriter()
             .header(1, 1)
             .image("i", restest::encodedPng(2, 2, false))
             .theme("t", gradients)
             .bytes());

    // Two variants share the key 30, so the reader meets a repeated key.
    restool::MultiImageRecord variants;
    variants.variants = {
        {50, restest::makePng(1, 1)}, {30, restest::makePng(2, 2)}, {30, restest::makePng(3, 3)}};
    save(dir, "seed-minor3-images",
         ResourceWriter()
             .header(2, 3)
             .image("a", restest::encodedPng(3, 2, false))
             .image("m", variants)
             .bytes());

    // Both fonts name DejaVuSans.ttf, which resfuzz::installPort resolves against the system's
    // DejaVu directory.
    restool::ThemeRecord ttf;
    ttf.font("Title.font", restool::FontProperty{std::nullopt, 0, 1, 0,
                                                 restool::FontProperty::TrueType{"DejaVuSans.ttf",
                                                                                 "DejaVu Sans", 3, 2.55f}})
        .font("Body.font",
              restool::FontProperty{std::nullopt, 0, 0, 0,
                                    restool::FontProperty::TrueType{"DejaVuSans.ttf", "DejaVu Sans", 0, 0}});
    save(dir, "seed-truetype", ResourceWriter().header(1, 7).theme("t", ttf).bytes());

    // Both localisation entries use the locale "en", and "u" is an empty entry of type
    // ENTRY_UI_DATA.
    save(dir, "seed-l10n-data",
         ResourceWriter()
             .l10n("l", restool::L10NRecord{{"a", "b"}, {{"en", {"A", "B"}}, {"en", {"C", "D"}}}})
             .data("d", {0, 1, 2})
             .data("u", {}, ResourceWriter::ENTRY_UI_DATA)
             .bytes());
    return 0;
}
