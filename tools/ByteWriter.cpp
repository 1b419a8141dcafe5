/*
 * Implements ByteWriter's multi-byte writes on top of writeByte, most significant byte first, and
 * converts UTF-8 text into the length-prefixed modified UTF-8 that writeUTF stores.
 * encodeModifiedUtf8 decodes each UTF-8 sequence to a code point and splits points above 0xFFFF
 * into a surrogate pair. It hands each 16-bit unit to putUnit, which writes zero as two bytes, so
 * the output never holds a zero byte.
 */
#include "tools/ByteWriter.h"

#include <bit>
#include <stdexcept>

namespace restool {

namespace {

// Writes one 16-bit unit in one to three bytes. Zero takes the two-byte branch and becomes C0 80.
// For example, 0xE9 becomes C3 A9 and 0xD83D becomes ED A0 BD.
void putUnit(std::vector<std::uint8_t>& out, std::uint32_t u) {
    if (u != 0 && u < 0x80) {
        out.push_back(static_cast<std::uint8_t>(u));
    } else if (u < 0x800) {
        out.push_back(static_cast<std::uint8_t>(0xC0 | (u >> 6)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (u & 0x3F)));
    } else {
        out.push_back(static_cast<std::uint8_t>(0xE0 | (u >> 12)));
        out.push_back(static_cast<std::uint8_t>(0x80 | ((u >> 6) & 0x3F)));
        out.push_back(static_cast<std::uint8_t>(0x80 | (u & 0x3F)));
    }
}

[[noreturn]] void broken() {
    throw std::invalid_argument("Text is not valid UTF-8");
}

}  // namespace

// Writes the low 16 bits, high byte first; writeByte keeps only the low byte of each shifted
// value.
void ByteWriter::writeShort(int value) {
    writeByte(value >> 8);
    writeByte(value);
}

void ByteWriter::writeInt(std::int32_t value) {
    // Shifts an unsigned copy; writeByte keeps the low byte of each shift.
    auto v = static_cast<std::uint32_t>(value);
    writeByte(static_cast<int>(v >> 24));
    writeByte(static_cast<int>(v >> 16));
    writeByte(static_cast<int>(v >> 8));
    writeByte(static_cast<int>(v));
}

void ByteWriter::writeFloat(float value) {
    // Stores the float's bit pattern unchanged, e.g. 1.0f as 3F 80 00 00.
    writeInt(static_cast<std::int32_t>(std::bit_cast<std::uint32_t>(value)));
}

std::vector<std::uint8_t> ByteWriter::encodeModifiedUtf8(const std::string& text) {
    std::vector<std::uint8_t> out;
    out.reserve(text.size());
    const auto* p = reinterpret_cast<const std::uint8_t*>(text.data());
    std::size_t n = text.size();
    // The lead byte's high bits fix the sequence length, and masking keeps its payload bits. A
    // stray continuation byte, or a lead of 0xF8 or above, fails.
    for (std::size_t i = 0; i < n;) {
        std::uint8_t c = p[i];
        std::uint32_t cp;
        std::size_t len;
        if (c < 0x80) {
            cp = c;
            len = 1;
        } else if ((c & 0xE0) == 0xC0) {
            cp = c & 0x1F;
            len = 2;
        } else if ((c & 0xF0) == 0xE0) {
            cp = c & 0x0F;
            len = 3;
        } else if ((c & 0xF8) == 0xF0) {
            cp = c & 0x07;
            len = 4;
        } else {
            broken();
        }
        // A sequence cut off by the end of the text fails before any byte past the end is read.
        if (i + len > n) broken();
        for (std::size_t k = 1; k < len; ++k) {
            if ((p[i + k] & 0xC0) != 0x80) broken();
            cp = (cp << 6) | (p[i + k] & 0x3F);
        }
        i += len;
        // Traced: U+1F600 minus 0x10000 is 0xF600, which gives the units 0xD83D and 0xDE00, each
        // written in three bytes, six in all.
        if (cp >= 0x10000) {
            if (cp > 0x10FFFF) broken();
            cp -= 0x10000;
            putUnit(out, 0xD800 + (cp >> 10));
            putUnit(out, 0xDC00 + (cp & 0x3FF));
        } else {
            putUnit(out, cp);
        }
    }
    return out;
}

void ByteWriter::writeUTF(const std::string& text) {
    std::vector<std::uint8_t> encoded = encodeModifiedUtf8(text);
    // The count is a 16-bit short, so the limit applies to encoded bytes. These can exceed the
    // UTF-8 length: a zero grows to two bytes and a four-byte character to six.
    if (encoded.size() > 0xFFFF) throw std::invalid_argument("Text too long for the resource format");
    writeShort(static_cast<int>(encoded.size()));
    writeBytes(encoded);
}

}  // namespace restool
