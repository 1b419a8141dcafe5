/*
 * Feeds the resource reader a series of hand-built malformed files and checks that each fails with
 * the expected exception type and message. Each Case builds its bytes when the loop reaches it,
 * through ResourceWriter, raw byte lists or the helpers below. The single test installs the test
 * port once, reads every file through restest::readResources and matches the caught exception
 * against the case's Error. Files built with header() take the versioned path, while those without
 * one start straight at the entry count and take the unversioned path.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "kit/graphics/IOException.h"
#include "tests/resources/ResourceTestSupport.h"
#include "tools/ResourceWriter.h"

using restool::Bytes;
using restool::ByteWriter;
using restool::ResourceWriter;

namespace {

// Which of the three catch clauses a case expects to reach; reaching another one fails the
// EXPECT_EQ on the error kind.
enum class Error { IO, IllegalState, InvalidArgument };

// The file is a function, so each case's bytes are built only inside the loop, under that case's
// SCOPED_TRACE.
struct Case {
    const char* name;
    std::function<Bytes()> file;
    Error error;
    std::string message;
};

// Runs the given writer steps on a fresh ByteWriter and returns what they wrote, for entry bodies
// assembled field by field.
Bytes body(const std::function<void(ByteWriter&)>& write) {
    ByteWriter w;
    write(w);
    return w.take();
}

// A versioned file holding one entry of the given type and body.
Bytes versioned(int type, const Bytes& entryBody, int minor = 4) {
    // Header version 1 with the given minor, then one entry with id "e"; the body bytes go in
    // unchanged, so their layout is entirely up to the case.
    return ResourceWriter().header(1, minor).raw(type, "e", entryBody).bytes();
}

// A versioned theme with one property: key, then the raw value bytes.
Bytes themeWith(const std::string& key, const Bytes& value, int minor = 4) {
    // Property count 1, the key as modified UTF-8, then the value bytes exactly as given, so a
    // case controls where the value goes wrong.
    return versioned(ResourceWriter::ENTRY_THEME, body([&](ByteWriter& w) {
                         w.writeShort(1);
                         w.writeUTF(key);
                         w.writeBytes(value);
                     }),
                     minor);
}

// Drops the last drop bytes; drop must not exceed the file's size, since resize is given size
// minus drop with no check.
Bytes truncated(Bytes file, std::size_t drop) {
    file.resize(file.size() - drop);
    return file;
}

// The message for running out of bytes, shared by every case that ends early rather than with a
// bad count or length.
const char* const END = "Unexpected end of resource data";

const Case cases[] = {
    {"negative entry count",
     [] {
         // With no header the first two bytes are the entry count; 0x80 0x00 reads as the signed
         // short -32768.
         return Bytes{0x80, 0x00};
     },
     Error::IO, "Invalid resource file!"},
    {"entry count 0xFFFF",
     [] {
         // 0xFF 0xFF is -1 as a signed short, refused with the same message as -32768.
         return Bytes{0xFF, 0xFF};
     },
     Error::IO, "Invalid resource file!"},
    {"no entry count", [] { return Bytes{0x00}; }, Error::IO, END},
    {"entry type 0x01", [] { return ResourceWriter().raw(0x01, "x", {}).bytes(); }, Error::IO,
     "Corrupt theme file unrecognized magic number: 1"},
    {"entry type 0xEF", [] { return ResourceWriter().raw(0xEF, "x", {}).bytes(); }, Error::IO,
     "Corrupt theme file unrecognized magic number: ef"},
    {"entry type 0xF5 (an image kind, not an entry type)",
     [] { return ResourceWriter().raw(0xF5, "x", {}).bytes(); }, Error::IO,
     "Corrupt theme file unrecognized magic number: f5"},
    {"entry type 0xF0", [] { return ResourceWriter().raw(0xF0, "x", {}).bytes(); }, Error::IO,
     "Corrupt theme file unrecognized magic number: f0"},
    {"entry type 0xF8", [] { return ResourceWriter().raw(0xF8, "x", {}).bytes(); }, Error::IO,
     "Corrupt theme file unrecognized magic number: f8"},
    {"password entry", [] { return ResourceWriter().password().data("after", {1}).bytes(); },
     Error::IllegalState, "This is an password protected resource"},
    {"fewer entries than counted", [] { return truncated(ResourceWriter().data("a", {1}).bytes(), 6); },
     Error::IO, END},
    {"broken id text", [] { return Bytes{0x00, 0x01, 0xFA, 0x00, 0x01, 0xFF}; }, Error::IO,
     "Malformed modified UTF-8 text"},
    {"negative metadata count",
     [] {
         // The last two body bytes, 0xFF 0xFF, are read as the count -1.
         return ResourceWriter().raw(0xFF, "h", {0, 0, 0, 1, 0, 1, 0xFF, 0xFF}).bytes();
     },
     Error::IO, "Corrupt metadata count: -1"},
    {"metadata count beyond the data",
     [] {
         // 0x7F 0xFF is 32767, far more than the bytes left after it, so the count is refused
         // before anything is read.
         return ResourceWriter().raw(0xFF, "h", {0, 0, 0, 1, 0, 1, 0x7F, 0xFF}).bytes();
     },
     Error::IO, "Corrupt metadata count: 32767"},
    {"negative data length",
     [] {
         // The whole body is one four-byte length, 0xFFFFFFFF, which is -1.
         return ResourceWriter().raw(0xFA, "d", {0xFF, 0xFF, 0xFF, 0xFF}).bytes();
     },
     Error::IO, "Corrupt data length: -1"},
    {"data length beyond the data",
     [] {
         // 0x7FFFFFFF is 2147483647, with only one byte after it.
         return ResourceWriter().raw(0xFA, "d", {0x7F, 0xFF, 0xFF, 0xFF, 1}).bytes();
     },
     Error::IO, "Corrupt data length: 2147483647"},
    {"negative localisation key count",
     [] {
         // The first short, 0xFFFE, is the key count -2; the second short is never reached.
         return ResourceWriter().raw(0xF9, "l", {0xFF, 0xFE, 0, 0}).bytes();
     },
     Error::IO, "Corrupt localisation key count: -2"},
    {"negative localisation language count",
     [] {
         // The key count 0 passes, and the following 0x8000 is the language count -32768.
         return ResourceWriter().raw(0xF9, "l", {0, 0, 0x80, 0}).bytes();
     },
     Error::IO, "Corrupt localisation language count: -32768"},
    {"negative unversioned image length",
     [] {
         // Without a header the body starts with a four-byte length; 0xFF000000 is -16777216.
         return ResourceWriter().raw(0xFD, "i", {0xFF, 0, 0, 0}).bytes();
     },
     Error::IO, "Corrupt image length: -16777216"},
    {"image kind 0xF0",
     [] {
         // In a versioned file the body starts with a kind byte; 0xF0 is refused even with four
         // bytes after it, and the message gives the kind in lowercase hex without padding.
         return versioned(0xFD, {0xF0, 0, 0, 0, 0});
     },
     Error::IO, "Illegal type while creating image: f0"},
    {"image kind 0xF4", [] { return versioned(0xFD, {0xF4}); }, Error::IO,
     "Illegal type while creating image: f4"},
    {"image kind 0xEE", [] { return versioned(0xFD, {0xEE}); }, Error::IO,
     "Illegal type while creating image: ee"},
    {"image kind 0xF8", [] { return versioned(0xFD, {0xF8}); }, Error::IO,
     "Illegal type while creating image: f8"},
    {"image kind 0x00", [] { return versioned(0xFD, {0x00}); }, Error::IO,
     "Illegal type while creating image: 0"},
    {"encoded image cut short",
     [] {
         // Kind 0xF1 with a length of 4 but only two bytes after it.
         return versioned(0xFD, {0xF1, 0, 0, 0, 4, 1, 2});
     },
     Error::IO, "Corrupt image length: 4"},
    {"encoded image without its size fields",
     [] {
         // The length 1 is met by the single byte 7, so the failure comes from the fields expected
         // after it, which lie past the end.
         return versioned(0xFD, {0xF1, 0, 0, 0, 1, 7});
     },
     Error::IO, END},
    {"negative palette width",
     [] {
         // The closing four bytes give -1 and 1 as the two dimensions, and the negative one is
         // named in the message.
         return versioned(0xFD, {0xF3, 1, 0, 0, 0, 0, 0xFF, 0xFF, 0, 1});
     },
     Error::IO, "Corrupt palette image size: -1x1"},
    {"palette pixels beyond the data",
     [] {
         // 0x7FFF times 0x7FFF is 1073676289 pixels, checked against the bytes left before any are
         // read.
         return versioned(0xFD, {0xF3, 1, 0, 0, 0, 0, 0x7F, 0xFF, 0x7F, 0xFF});
     },
     Error::IO, "Corrupt palette image size: 1073676289"},
    {"palette colours beyond the data",
     [] {
         // 256 colours cannot fit in the few bytes that follow, so the palette size is refused
         // before they are read.
         return versioned(0xFD, {0xF3, 0, 1, 2, 3, 4});
     },
     Error::IO, "Corrupt palette size: 256"},
    {"no density variants",
     [] {
         // A variant count of 0 is refused as well, not only a negative one.
         return versioned(0xFD, {0xF6, 0, 0, 0, 0});
     },
     Error::IO, "Corrupt image variant count: 0"},
    {"negative variant count",
     [] {
         // 0xFFFFFFFF as the variant count is -1.
         return versioned(0xFD, {0xF6, 0xFF, 0xFF, 0xFF, 0xFF});
     },
     Error::IO, "Corrupt image variant count: -1"},
    {"variant count beyond the data",
     [] {
         // 0x10000000 is 268435456 variants, with nothing after them.
         return versioned(0xFD, {0xF6, 0x10, 0, 0, 0});
     },
     Error::IO, "Corrupt image variant count: 268435456"},
    {"negative variant length",
     [] {
         // One variant: after the int 30 comes the length 0xFFFFFFF0, which is -16.
         return versioned(0xFD, {0xF6, 0, 0, 0, 1, 0, 0, 0, 30, 0xFF, 0xFF, 0xFF, 0xF0});
     },
     Error::IO, "Corrupt image variant length: -16"},
    {"skipped variant beyond the data",
     [] { return versioned(0xFD, {0xF6, 0, 0, 0, 2, 0, 0, 0, 30, 0, 0, 0, 1, 0, 0, 0, 90, 0, 1, 0, 0, 9}); },
     Error::IO, "Corrupt image variant length: 65536"},
    {"SVG document beyond the data",
     [] {
         // Kind 0xF5 with a document length of 0x7F000000, which is 2130706432, and two bytes
         // after it.
         return versioned(0xFD, {0xF5, 0x7F, 0, 0, 0, 1, 2});
     },
     Error::IO, "Corrupt SVG length: 2130706432"},
    {"negative SVG fallback length",
     [] {
         // Every field before the fallback length is well formed, so only the final int -3 can be
         // refused.
         return versioned(0xFD, body([](ByteWriter& w) {
                              w.writeByte(0xF5);
                              w.writeInt(0);
                              w.writeUTF("");
                              w.writeBoolean(false);
                              w.writeFloat(1);
                              w.writeFloat(1);
                              w.writeInt(-3);
                          }));
     },
     Error::IO, "Corrupt SVG fallback length: -3"},
    {"negative timeline element count",
     [] {
         // After the three ints, the short -1 is the element count.
         return versioned(0xFD, body([](ByteWriter& w) {
                              w.writeByte(0xEF);
                              w.writeInt(100);
                              w.writeInt(10);
                              w.writeInt(10);
                              w.writeShort(-1);
                          }));
     },
     Error::IO, "Corrupt timeline element count: -1"},
    {"timeline motion type 3",
     [] {
         // One timeline element whose X motion has type 3; the writer must emit it without
         // throwing, since the file is built outside the try, and the reader throws
         // std::invalid_argument.
         restool::TimelineElementRecord e;
         e.imageId = "i";
         e.motionX = std::pair{3, 10};
         return ResourceWriter().header(1, 4).image("t", restool::TimelineRecord{100, 10, 10, {e}}).bytes();
     },
     Error::InvalidArgument, "Motion type: 3"},
    {"negative character count (unversioned font)",
     [] {
         // Unversioned font: after the first four bytes, 0xFFFF is the character count -1.
         return ResourceWriter().raw(0xFC, "f", {0, 0, 0, 0, 0xFF, 0xFF}).bytes();
     },
     Error::IO, "Corrupt character count: -1"},
    {"negative character count (bitmap font record)",
     [] { return versioned(0xFC, {0, 0, 0, 1, 0xF1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0x80, 0x00}); },
     Error::IO, "Corrupt character count: -32768"},
    {"theme key that no test accepts",
     [] {
         // No property test accepts this key, so the reader names the key it failed on.
         return themeWith("Button.opacity", {0, 0, 0, 0});
     },
     Error::IO, "Error while trying to read theme property: Button.opacity"},
    {"theme key that is empty", [] { return themeWith("", {}); }, Error::IO,
     "Error while trying to read theme property: "},
    {"border code 0xFF0A",
     [] {
         // 0xFF0A is not a border code the reader accepts; the message names the property, not the
         // code.
         return themeWith("Button.border", {0xFF, 0x0A});
     },
     Error::IO, "Error while trying to read theme property: Button.border"},
    {"older border code 3",
     [] {
         // No header, so the border is read in the older form, a single code byte, and 3 is
         // refused.
         return ResourceWriter()
             .raw(ResourceWriter::ENTRY_THEME, "t", body([](ByteWriter& w) {
                      w.writeShort(1);
                      w.writeUTF("Button.border");
                      w.writeByte(3);
                  }))
             .bytes();
     },
     Error::IO, "Error while trying to read theme property: Button.border"},
    {"older pressed border code 20",
     [] {
         // Older form: border code 0, then true for a pressed border, then code 20, refused under
         // the name Button.borderPressed.
         return ResourceWriter()
             .raw(ResourceWriter::ENTRY_THEME, "t", body([](ByteWriter& w) {
                      w.writeShort(1);
                      w.writeUTF("Button.border");
                      w.writeByte(0);
                      w.writeBoolean(true);
                      w.writeByte(20);
                  }))
             .bytes();
     },
     Error::IO, "Error while trying to read theme property: Button.borderPressed"},
    {"negative image border count",
     [] {
         // 0xFF08 is taken as a border code, unlike 0xFF0A above, so the byte after it, 0xFF, is
         // read as a count of -1.
         return themeWith("Button.border", {0xFF, 0x08, 0xFF});
     },
     Error::IO, "Corrupt image border count: -1"},
    {"theme value cut short",
     [] {
         // A colour value needs more than the two bytes given, so reading runs off the end.
         return themeWith("fgColor", {0, 0});
     },
     Error::IO, END},
    {"TrueType file name with a slash",
     [] {
         // A TrueType font property whose file name holds a slash, in a version 1.5 file; the
         // expected message is empty, so only the exception type is checked.
         restool::ThemeRecord theme;
         theme.font("Button.font",
                    restool::FontProperty{std::nullopt, 0, 0, 0,
                                          restool::FontProperty::TrueType{"fonts/a.ttf", "A", 4, 12}});
         return ResourceWriter().header(1, 5).theme("t", theme).bytes();
     },
     Error::InvalidArgument, ""},
};

}  // namespace

TEST(MalformedResources, EveryCaseFailsWithItsMessage) {
    // Done once before the loop; every case reads through it.
    restest::installTestPort();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Built outside the try, so an exception from building a file is not matched against the
        // case and ends the test as failed.
        Bytes file = c.file();
        try {
            restest::readResources(file);
            // Reached only when reading returns normally, which counts as a failure for every case
            // here.
            ADD_FAILURE() << "no failure";
        } catch (const kit::IOException& e) {
            EXPECT_EQ(c.error, Error::IO);
            EXPECT_EQ(e.what(), c.message);
        } catch (const kit::IllegalStateException& e) {
            EXPECT_EQ(c.error, Error::IllegalState);
            EXPECT_EQ(e.what(), c.message);
        } catch (const std::invalid_argument& e) {
            EXPECT_EQ(c.error, Error::InvalidArgument);
            // An empty expected message checks the exception type alone.
            if (!c.message.empty()) {
                EXPECT_EQ(e.what(), c.message);
            }
        }
    }
}
