/*
 * Builds whole resource files in memory with ResourceWriter, so tests and fuzz seeds get their
 * inputs from one place. everyKindFile writes a 1.5 header and then one entry of each kind. Its
 * theme names "kelvaro.jpg" and "laterFont", which are written only after the theme, so the reader
 * must resolve names that appear later in the file. unversionedFile writes no header at all, so
 * every record takes the writer's older layout, and some entries carry explicit legacy kinds.
 * encodedPng and glyphs supply the image and glyph parts that both files reuse.
 */
#pragma once
// Whole resource files built with the writer: the tests' fixtures and the fuzz targets' seeds.
#include <cstdint>
#include <string>
#include <vector>

#include "tests/resources/ResourceTestSupport.h"
#include "tools/ResourceWriter.h"

namespace restest {

using restool::Bytes;
using restool::ResourceWriter;

// Wraps makePng in an encoded record. The size is attached only when withSize is set, and its
// opaque flag is true only when the alpha byte is 0xFF: the default 0xFF336699 gives true, and
// 0x00336699 would give false. The writer refuses unsized images under a 1.4 header, so the
// versioned file passes true. The unversioned file passes false.
inline restool::EncodedImageRecord encodedPng(int w, int h, bool withSize, std::uint32_t argb = 0xFF336699u) {
    restool::EncodedImageRecord r;
    r.data = makePng(w, h, argb);
    if (withSize) r.size = restool::EncodedImageRecord::Size{w, h, (argb >> 24) == 0xFF};
    return r;
}

// Three glyphs for the text "abc". The fonts test reads the second list as the widths of a, b and
// c, so stringWidth("abc") comes to 2 + 2 + 3 = 7.
inline restool::GlyphTable glyphs() {
    return restool::GlyphTable{{0, 2, 4}, {2, 2, 3}, "abc"};
}

/// A versioned file (1.5) holding every entry kind and every image kind, a theme using every property
/// layout and every border form, and entries that the theme names later in the file.
inline Bytes everyKindFile() {
    ResourceWriter w;
    // The header comes first because a header governs only the entries written after it. Every
    // entry in this file therefore gets the versioned 1.5 layout.
    w.header(1, 5, {"every kind"});
    w.image("pickericon.png", encodedPng(4, 4, true));
    w.image("top", encodedPng(2, 1, true));
    w.image("topLeft", encodedPng(1, 1, true));
    w.image("center", encodedPng(1, 1, true));
    // A 2x2 indexed image with a two-colour palette. Each of the four pixels is an index, 0 or 1,
    // into that palette.
    w.image("palette", restool::IndexedImageRecord{
                           {static_cast<std::int32_t>(0xFF000000), static_cast<std::int32_t>(0xFFFFFFFF)},
                           2,
                           2,
                           {0, 1, 1, 0}});
    restool::MultiImageRecord multi;
    // Three variants, which are reused below as the raster part of the svgMulti record.
    multi.variants = {{30, makePng(3, 3)}, {50, makePng(5, 5)}, {60, makePng(6, 6)}};
    w.image("multi", multi);
    w.image("svg",
            restool::SvgImageRecord{{'<', 's', 'v', 'g', '/', '>'}, "base/", false, 1, 1, makePng(2, 2)});
    w.image("svgMulti", restool::SvgMultiImageRecord{{'<', 's', 'v', 'g', '/', '>'}, "base/", true, multi});
    restool::TimelineElementRecord still;
    still.imageId = "top";
    still.start = 0;
    still.length = 100;
    // The moving element sets every optional field, so the timeline layout carries all of them.
    // The still element leaves them unset.
    restool::TimelineElementRecord moving;
    moving.imageId = "kelvaro.jpg";  // stored after the timeline
    moving.start = 50;
    moving.length = 200;
    moving.x = 1;
    moving.y = 2;
    moving.frameDelay = 10;
    moving.frameWidth = 1;
    moving.frameHeight = 1;
    moving.motionX = std::pair{1, 9};
    moving.motionY = std::pair{2, 8};
    moving.width = std::array{1, 1, 4};
    moving.height = std::array{1, 1, 3};
    moving.opacity = std::array{2, 0, 255};
    moving.orientation = std::array{1, 0, 90};
    w.image("timeline", restool::TimelineRecord{300, 16, 12, {still, moving}});
    // With the legacy kind, the container test shows the entry is still stored as an image, but it
    // gets no image name.
    w.image("legacy", encodedPng(1, 2, true), ResourceWriter::ENTRY_LEGACY_IMAGE);
    // Written through indexedImage rather than image(). The reader stores it under the same image
    // type as the others.
    w.indexedImage("packed", restool::IndexedImageRecord{{0x7F00FF00}, 1, 1, {0}});

    restool::VersionedFontRecord system;
    // By the fonts test, fallback 0x29 yields a monospace, bold, small system font.
    system.fallback = 0x29;
    w.font("systemFont", system);
    restool::VersionedFontRecord bitmap;
    // Holds both a lookup text and a bitmap. The port decides which one wins, and the bitmap
    // record is read in full either way.
    bitmap.lookup = "native:MainRegular";
    bitmap.bitmap = restool::BitmapFontRecord{encodedPng(7, 4, true), glyphs(), 0};
    w.font("bitmapFont", bitmap);
    w.data("data", {1, 2, 3});
    // The UI-data kind is stored under its own type byte (0xEE), apart from plain data (0xFA).
    w.data("uiData", {4}, ResourceWriter::ENTRY_UI_DATA);
    // Two keys and two languages, each with one text per key in key order. The German text holds a
    // non-ASCII letter written as UTF-8 bytes.
    w.l10n("l10n", restool::L10NRecord{{"hello", "bye"},
                                       {{"en", {"Hello", "Bye"}}, {"de", {"Hallo", "Tsch\xC3\xBCss"}}}});

    restool::ThemeRecord t;
    // The keys starting with "@" are stored as text values, including one whose name suggests a
    // colour. Title.font and Title.bgImage name entries that are written after this theme.
    t.text("@includeNativeBool", "true")
        .text("@backIconImage", "pickericon.png")
        .text("@someColor", "not a colour")
        .color("fgColor", 0x112233)
        .color("Button.sel#bgColor", -1)
        .align("Button.align", 4)
        .align("Label.textDecoration", 1)
        .transparency("sel#transparency", 200)
        .spacing("Button.padding", 1, 2, 3, 4)
        .spacing("Button.margin", 0, 0, 0, 0)
        .unit("Button.padUnit", {0, 1, 2, 0})
        .border("Button.border", {restool::LineBorder{2, 0x00FF00}, {}, {}})
        .border("Button.press#border", {restool::RoundBorder{4, 5, std::nullopt}, {}, {}})
        .border("Etched.border", {restool::EtchedBorder{true, std::array{1, 2}}, {}, {}})
        .border("Bevel.border", {restool::BevelBorder{false, std::nullopt}, {}, {}})
        .border("Empty.border", {restool::EmptyBorder{}, {}, {}})
        .border("Image.border", {restool::ImageListBorder{{"top", "topLeft", "center"}}, {}, {}})
        .border("Horizontal.border", {restool::HorizontalImageBorder{{"topLeft", "topLeft", "top"}}, {}, {}})
        .border("Vertical.border", {restool::VerticalImageBorder{{"top", "top", "center"}}, {}, {}})
        .border("Scaled.border", {restool::ScaledImageBorder{{"top", "top", "top", "top", "topLeft",
                                                              "topLeft", "topLeft", "topLeft", "center"}},
                                  {},
                                  {}})
        .font("Button.font", restool::FontProperty{"systemFont", 0, 0, 0, std::nullopt})
        .font("Title.font", restool::FontProperty{"laterFont", 0, 0, 0, std::nullopt})
        .font("Label.font", restool::FontProperty{std::nullopt, 32, 1, 8, std::nullopt})
        .font("Ttf.font",
              restool::FontProperty{std::nullopt, 0, 0, 0,
                                    restool::FontProperty::TrueType{"DejaVuSans.ttf", "DejaVu Sans", 4, 20}})
        .background("Form.background", restool::BackgroundProperty{0xF6, "", 0, 0x000000, 0xFFFFFF})
        .text("Dialog.derive", "Form")
        .text("Form.bgImage", "pickericon.png")
        .text("Title.bgImage", "kelvaro.jpg")
        .flag("Form.scaledImage", true)
        .byteValue("Title.bgType", 2)
        .byteValue("Title.bgAlign", 3)
        .gradient("Title.bgGradient", restool::GradientProperty{1, 2, 0.25f, 0.75f, 2.0f});
    // The theme is written before kelvaro.jpg and laterFont, so both of its references to them
    // point forward.
    w.theme("Theme", t);
    w.image("kelvaro.jpg", encodedPng(8, 6, true, 0xFFAA0000));
    restool::VersionedFontRecord later;
    later.fallback = 0x56;
    w.font("laterFont", later);
    return w.bytes();
}

/// An unversioned file: the older layouts of images, fonts (both strips), borders with their pressed and
/// focused borders, and an older theme entry.
inline Bytes unversionedFile() {
    ResourceWriter w;
    // There is no header, so this file is unversioned and its images are written without a size.
    w.image("strip", encodedPng(7, 4, false));
    // The fonts test expects this record, and the two font records after it, to read back as
    // registered bitmap fonts.
    w.font("oldFont",
           restool::UnversionedFontRecord{restool::ImageRecord{encodedPng(7, 4, false)}, glyphs()});
    // The packed font's strip is an indexed image: a two-colour palette and a 3x1 row of indices.
    w.font("packedFont",
           restool::UnversionedFontRecord{restool::IndexedImageRecord{{-1, 0}, 3, 1, {0, 1, 0}}, glyphs()},
           ResourceWriter::ENTRY_LEGACY_INDEXED_FONT);
    w.font("legacyFont",
           restool::UnversionedFontRecord{restool::ImageRecord{encodedPng(7, 4, false)}, glyphs()},
           ResourceWriter::ENTRY_LEGACY_FONT);
    restool::ThemeRecord t;
    // The three slots hold the border, its pressed form and its focused form. Here all three are
    // filled, each with a different border kind.
    t.border("Button.border", {restool::LineBorder{1, std::nullopt}, restool::BevelBorder{true, std::nullopt},
                               restool::EtchedBorder{false, std::array{3, 4}}})
        .border("Label.border", {restool::EmptyBorder{}, restool::LineBorder{3, 0x123456}, std::nullopt})
        .border("Plain.border", {restool::ImageListBorder{{"strip", "strip"}}, std::nullopt, std::nullopt})
        .background("Button.background", restool::BackgroundProperty{0xF2, "strip", 5})
        .background("background", restool::BackgroundProperty{0xF8, "", 0, 1, 2, 0.1f, 0.2f, 3.0f})
        .font("Button.font", restool::FontProperty{"oldFont", 0, 0, 0, std::nullopt});
    w.theme("NewerTheme", t);
    restool::ThemeRecord old;
    old.border("Button.border", {restool::ImageListBorder{{"strip", "strip", "strip"}, true}, {}, {}})
        .color("fgColor", 0xFF);
    // Written with the legacy theme kind. The reader still stores it under the ordinary theme
    // type.
    w.theme("OlderTheme", old, ResourceWriter::ENTRY_LEGACY_THEME);
    return w.bytes();
}

}  // namespace restest
