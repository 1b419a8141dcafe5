/*
 * Checks that ResourceWriter throws invalid_argument for any record the current header version
 * cannot hold, for ids it cannot store, and that a refused call leaves the bytes already written
 * unchanged. Also checks that the entry count leads the file.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <stdexcept>

#include "tools/ResourceWriter.h"

using restool::ResourceWriter;

TEST(ResourceWriter, RefusesWhatTheCurrentVersionCannotHold) {
    restool::IndexedImageRecord palette{{1}, 1, 1, {0}};
    restool::EncodedImageRecord unsized{{1}, 0xF1, {}};
    restool::VersionedFontRecord versionedFont;
    restool::UnversionedFontRecord olderFont{restool::ImageRecord{unsized}, {}};
    // With no header the file is unversioned, and image() there refuses an indexed record.
    EXPECT_THROW(ResourceWriter().image("i", palette), std::invalid_argument);
    EXPECT_THROW(ResourceWriter().header(1, 4).image("i", unsized), std::invalid_argument);
    EXPECT_THROW(ResourceWriter().font("f", versionedFont), std::invalid_argument);
    // Under 1.0 an unversioned font record is refused, just as a versioned one is refused without
    // a header.
    EXPECT_THROW(ResourceWriter().header(1, 0).font("f", olderFont), std::invalid_argument);
    restool::ThemeRecord scaled;
    scaled.border("border", {restool::ScaledImageBorder{{"a"}}, {}, {}});
    EXPECT_THROW(ResourceWriter().theme("t", scaled), std::invalid_argument);
    // An empty palette is refused even when a header is present.
    EXPECT_THROW(ResourceWriter().header(1, 0).image("i", restool::IndexedImageRecord{{}, 1, 1, {0}}),
                 std::invalid_argument);
    EXPECT_THROW(ResourceWriter().data(std::string(70000, 'x'), {}), std::invalid_argument);
    // A lone 0xFF byte never occurs in UTF-8 text, and an id holding it is refused.
    EXPECT_THROW(ResourceWriter().data("\xFF", {}), std::invalid_argument);

    // A refused record leaves the file as it was.
    ResourceWriter w;
    w.data("a", {1});
    // Snapshot taken before the refused call, to show that the refusal appended nothing.
    restool::Bytes before = w.bytes();
    EXPECT_THROW(w.image("i", palette), std::invalid_argument);
    EXPECT_EQ(w.bytes(), before);
}

TEST(ResourceWriter, WritesTheEntryCountFirst) {
    ResourceWriter w;
    w.data("a", {1}).data("b", {});
    EXPECT_EQ(w.entryCount(), 2);
    // entryCount reports the two records, and the serialised file begins with that count, ahead of
    // both records.
    EXPECT_EQ(w.bytes(), (restool::Bytes{0, 2, 0xFA, 0, 1, 'a', 0, 0, 0, 1, 1, 0xFA, 0, 1, 'b', 0, 0, 0, 0}));
}
