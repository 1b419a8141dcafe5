/*
 * Tests ResourceInput, which reads big-endian values, modified UTF-8 text and length-prefixed
 * blocks from a std::istream. A seekable stream lets it know how many bytes remain, so a length or
 * count larger than that is refused before allocating; PipeBuffer stands for streams that cannot
 * seek, where a length can only fail once the data runs out. An optional memory cap, the second
 * constructor argument, is charged for everything kept from one stream. A refused length takes
 * neither bytes nor cap.
 */
#include "resources/ResourceInput.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <sstream>
#include <streambuf>

#include "kit/graphics/IOException.h"
#include "tools/ByteWriter.h"

using kit::IOException;
using kit::ResourceInput;
using testing::HasSubstr;
using testing::ThrowsMessage;

namespace {

// Each int becomes one char, so values 0x80 to 0xFF give raw high bytes, and a two-byte length
// prefix can be written as two values.
std::string bytes(std::initializer_list<int> values) {
    std::string s;
    for (int v : values) s.push_back(static_cast<char>(v));
    return s;
}

// A stream that cannot seek or tell its size, like a pipe.
class PipeBuffer : public std::streambuf {
public:
    // data_ is filled from the moved string before setg runs, and the get area points into it, so
    // data_ must not change while the buffer is read.
    explicit PipeBuffer(std::string data) : data_(std::move(data)) {
        setg(data_.data(), data_.data(), data_.data() + data_.size());
    }

protected:
    // Returning -1 makes every seek and tell fail, so ResourceInput cannot learn the stream's
    // size.
    pos_type seekoff(off_type, std::ios_base::seekdir, std::ios_base::openmode) override {
        return pos_type(-1);
    }
    pos_type seekpos(pos_type, std::ios_base::openmode) override { return pos_type(-1); }

private:
    std::string data_;
};

}  // namespace

TEST(ResourceInput, ReadsBigEndianValues) {
    std::istringstream in(bytes({0xFF, 0x80, 0x00, 0x02, 0x12, 0x34, 0xFF, 0xFE, 0x80, 0x00,
                                 0x00, 0x01, 0x3F, 0x80, 0x00, 0x00, 0xC0, 0x20, 0x00, 0x00}));
    ResourceInput r(in);
    EXPECT_EQ(r.readUnsignedByte(), 255);
    EXPECT_EQ(r.readByte(), -128);
    EXPECT_FALSE(r.readBoolean());
    // A byte of 2 reads as true, not only 1.
    EXPECT_TRUE(r.readBoolean());
    EXPECT_EQ(r.readShort(), 0x1234);
    EXPECT_EQ(r.readShort(), -2);
    EXPECT_EQ(r.readInt(), static_cast<std::int32_t>(0x80000001u));
    // 0x3F800000 is the IEEE bit pattern of 1.0f, and 0xC0200000 that of -2.5f.
    EXPECT_EQ(r.readFloat(), 1.0f);
    EXPECT_EQ(r.readFloat(), -2.5f);
    // All twenty bytes are used up, so one more read hits the end.
    EXPECT_THAT([&] { r.readByte(); }, ThrowsMessage<IOException>("Unexpected end of resource data"));
}

TEST(ResourceInput, DecodesModifiedUtf8) {
    struct Case {
        const char* name;
        std::string stored;
        std::string text;
    };
    // A surrogate pair stored as two three-byte sequences comes out as one four-byte UTF-8
    // character, while a lone high surrogate is kept as its three bytes.
    const Case cases[] = {
        {"ascii", bytes({'a', 'b', 'c'}), "abc"},
        {"nul as two bytes", bytes({'a', 0xC0, 0x80, 'b'}), std::string("a\0b", 3)},
        {"two-byte", bytes({0xC3, 0xA9}), "\xC3\xA9"},
        {"three-byte", bytes({0xE2, 0x82, 0xAC}), "\xE2\x82\xAC"},
        {"surrogate pair joins", bytes({0xED, 0xA0, 0xBD, 0xED, 0xB8, 0x80}), "\xF0\x9F\x98\x80"},
        {"lone surrogate kept", bytes({0xED, 0xA0, 0xBD, 'x'}), "\xED\xA0\xBDx"},
        {"empty", "", ""},
    };
    for (const Case& c : cases) {
        // The big-endian length prefix readUTF expects; its high byte is 0, which holds because
        // every stored form here is shorter than 256 bytes.
        std::string stored = bytes({0, static_cast<int>(c.stored.size())}) + c.stored;
        std::istringstream in(stored);
        ResourceInput r(in);
        EXPECT_EQ(r.readUTF(), c.text) << c.name;
        // The writer produces exactly the stored form again.
        EXPECT_EQ(restool::ByteWriter::encodeModifiedUtf8(c.text),
                  std::vector<std::uint8_t>(c.stored.begin(), c.stored.end()))
            << c.name;
    }
}

TEST(ResourceInput, RejectsMalformedText) {
    const std::string cases[] = {
        bytes({0x80}),              // continuation byte first
        bytes({0xF0, 0x80, 0x80}),  // four-byte lead
        bytes({0xC3}),              // cut short
        bytes({0xE2, 0x82}),        // cut short
        bytes({0xC3, 0x41}),        // bad continuation
    };
    for (const std::string& c : cases) {
        std::string stored = bytes({0, static_cast<int>(c.size())}) + c;
        std::istringstream in(stored);
        ResourceInput r(in);
        EXPECT_THAT([&] { r.readUTF(); }, ThrowsMessage<IOException>("Malformed modified UTF-8 text"));
    }
    // The length says 5 but one byte follows, which is an end of data, not malformed text.
    std::istringstream shortText(bytes({0, 5, 'a'}));
    ResourceInput r(shortText);
    EXPECT_THAT([&] { r.readUTF(); }, ThrowsMessage<IOException>("Unexpected end of resource data"));
}

TEST(ResourceInput, ChecksLengthsAgainstTheBytesLeftBeforeAllocating) {
    std::istringstream in(std::string(10, 'x'));
    ResourceInput r(in);
    EXPECT_EQ(r.remaining(), 10u);
    // 11 is one more than the 10 bytes left, so it is refused before reading.
    EXPECT_THAT([&] { r.readBytes(11, "image length"); },
                ThrowsMessage<IOException>("Corrupt image length: 11"));
    EXPECT_THAT([&] { r.readBytes(-1, "image length"); },
                ThrowsMessage<IOException>("Corrupt image length: -1"));
    EXPECT_THAT([&] { r.skipBytes(0x7FFFFFFF, "SVG length"); },
                ThrowsMessage<IOException>("Corrupt SVG length: 2147483647"));
    // Three elements of 4 bytes in the stream need 12 bytes, more than the 10 left.
    EXPECT_THAT([&] { r.checkCount(3, 4, "palette size", 4); },
                ThrowsMessage<IOException>("Corrupt palette size: 3"));
    // The refused calls took nothing, so all ten bytes are still there: 4 read, 5 skipped, 1 left.
    EXPECT_EQ(r.readBytes(4, "x"), std::vector<std::uint8_t>(4, 'x'));
    r.skipBytes(5, "x");
    EXPECT_EQ(r.remaining(), 1u);
    EXPECT_EQ(r.readUnsignedByte(), 'x');
}

TEST(ResourceInput, ReadsLargeBlocksAcrossItsBuffer) {
    std::string data(200000, '\0');
    // Multiplying by 7 makes neighbouring bytes differ, so a misplaced chunk would not compare
    // equal; the marker bytes around the block check that exactly 200000 were taken.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 7);
    std::istringstream in(bytes({1}) + data + bytes({2}));
    ResourceInput r(in);
    EXPECT_EQ(r.readByte(), 1);
    std::vector<std::uint8_t> block = r.readBytes(static_cast<std::int32_t>(data.size()), "block");
    EXPECT_TRUE(std::equal(block.begin(), block.end(), data.begin(),
                           [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); }));
    EXPECT_EQ(r.readByte(), 2);
}

TEST(ResourceInput, UnseekableStreamsFailAtTheEndInsteadOfTrustingLengths) {
    PipeBuffer buffer(bytes({1, 2, 3}) + std::string(70000, 'y'));
    std::istream in(&buffer);
    ResourceInput r(in);
    EXPECT_FALSE(r.remaining().has_value());
    EXPECT_EQ(r.readByte(), 1);
    r.skipBytes(2, "x");
    EXPECT_EQ(r.readBytes(10, "x"), std::vector<std::uint8_t>(10, 'y'));
    // 1 + 2 + 10 + 69980 of the 70003 bytes are gone, leaving ten.
    r.skipBytes(69980, "x");
    // With no size to check against, this length passes every check made before reading, and the
    // read fails when the ten bytes run out.
    EXPECT_THAT([&] { r.readBytes(0x7FFFFFFF, "image length"); },
                ThrowsMessage<IOException>("Unexpected end of resource data"));

    PipeBuffer again(std::string(100, 'z'));
    std::istream in2(&again);
    ResourceInput r2(in2);
    EXPECT_THAT([&] { r2.skipBytes(1000, "x"); },
                ThrowsMessage<IOException>("Unexpected end of resource data"));
}

TEST(ResourceInput, EverythingKeptFromOneStreamCountsAgainstItsMemoryCap) {
    const std::string tooLarge = "Resource file too large: ";
    const std::string limit =
        " bytes, past the 1000 bytes of memory one file may take (BANDORA_RESOURCE_MAX_BYTES)";
    for (bool seekable : {true, false}) {
        SCOPED_TRACE(seekable ? "seekable" : "pipe");
        const std::string data = bytes({0, 3}) + "abc" + std::string(2000, 'x');
        std::istringstream file(data);
        PipeBuffer pipe(data);
        std::istream piped(&pipe);
        ResourceInput r(seekable ? static_cast<std::istream&>(file) : piped, 1000);

        EXPECT_EQ(r.readUTF(), "abc");
        EXPECT_EQ(r.readBytes(600, "image length").size(), 600u);
        // Three bytes of text plus the 600-byte block; the 50 elements of 8 bytes then need 400,
        // and 603 + 400 passes 1000.
        EXPECT_EQ(r.memoryCharged(), 603u);
        // What the caller will allocate for a table counts, not the bytes its elements take in the file.
        EXPECT_THAT([&] { r.checkCount(50, 1, "palette size", 8); },
                    ThrowsMessage<IOException>(tooLarge + "palette size needs 400" + limit));
        // 603 + 398 is 1001, one byte over the cap.
        EXPECT_THAT([&] { r.readBytes(398, "data length"); },
                    ThrowsMessage<IOException>(tooLarge + "data length needs 398" + limit));
        // A refused length takes nothing: the stream stands where it was, and the cap can be reached exactly.
        EXPECT_EQ(r.memoryCharged(), 603u);
        // 603 + 397 reaches the cap of 1000 exactly, which is allowed.
        EXPECT_EQ(r.readBytes(397, "data length").size(), 397u);
        EXPECT_EQ(r.memoryCharged(), 1000u);
        EXPECT_THAT([&] { r.readBytes(1, "data length"); },
                    ThrowsMessage<IOException>(tooLarge + "data length needs 1" + limit));
        // The stream stands where the last accepted read left it, so the next byte is still an
        // 'x'.
        EXPECT_EQ(r.readUnsignedByte(), 'x');
    }

    // A pipe cannot tell how much follows, so a length beyond the cap is refused before it is read.
    PipeBuffer shortPipe(std::string(10, 'y'));
    std::istream in(&shortPipe);
    // Only ten bytes follow, but the cap refuses the length before any read, so the message is
    // about the cap rather than the end of data.
    ResourceInput r(in, 1000);
    EXPECT_THAT([&] { r.readBytes(0x7FFFFFFF, "image length"); },
                ThrowsMessage<IOException>(tooLarge + "image length needs 2147483647" + limit));
}
