/*
 * Reads a resource file as big-endian values through one 64 KiB buffer that fill refills from the
 * stream and need tops up until enough bytes are buffered, so every typed read either gets its
 * whole value or throws an IOException. The constructor measures the bytes after the current
 * position when the stream can seek, and streamLeft_ then bounds each length and count before
 * anything is allocated. readRaw, readBytes and skipBytes drain the buffer first and then move
 * large spans straight from the stream or past it. Everything kept from the stream is counted by
 * chargeMemory against one cap per stream.
 */
#include "resources/ResourceInput.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "kit/graphics/IOException.h"
#include "resources/ResourceSettings.h"

namespace kit {

namespace {

// Large enough to hold the longest text (65535 bytes) in one piece.
constexpr std::size_t BUFFER_SIZE = 64 * 1024;
// Without a known size, a large read grows by at most this much beyond the data already read.
constexpr std::size_t GROWTH_STEP = 1024 * 1024;

// Error text for a negative or oversized length or count, e.g. corrupt("data length", -4) gives
// "Corrupt data length: -4".
std::string corrupt(const char* what, std::int64_t value) {
    return std::string("Corrupt ") + what + ": " + std::to_string(value);
}

// Encodes one code point as standard UTF-8 in one to four bytes; e.g. 0xE9 takes the two-byte
// branch: 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80 | 0x29 = 0xA9.
void appendUtf8(std::string& out, std::uint32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

[[noreturn]] void malformedText() {
    throw IOException("Malformed modified UTF-8 text");
}

// Decoding follows the format's grouping rules: 0xxxxxxx, 110xxxxx 10xxxxxx, 1110xxxx 10xxxxxx 10xxxxxx.
std::string decodeModifiedUtf8(const std::uint8_t* p, std::size_t n) {
    // First pass turns each one-, two- or three-byte group into one 16-bit unit; a lead byte of
    // the form 10xxxxxx or 1111xxxx, a group cut off by the end, or a continuation byte not of the
    // form 10xxxxxx throws.
    std::vector<std::uint16_t> units;
    units.reserve(n);
    std::size_t i = 0;
    while (i < n) {
        std::uint8_t c = p[i];
        switch (c >> 4) {
            case 0:
            case 1:
            case 2:
            case 3:
            case 4:
            case 5:
            case 6:
            case 7:
                units.push_back(c);
                i += 1;
                break;
            case 12:
            case 13:
                if (i + 2 > n || (p[i + 1] & 0xC0) != 0x80) malformedText();
                units.push_back(static_cast<std::uint16_t>(((c & 0x1F) << 6) | (p[i + 1] & 0x3F)));
                i += 2;
                break;
            case 14:
                if (i + 3 > n || (p[i + 1] & 0xC0) != 0x80 || (p[i + 2] & 0xC0) != 0x80) malformedText();
                units.push_back(static_cast<std::uint16_t>(((c & 0x0F) << 12) | ((p[i + 1] & 0x3F) << 6) |
                                                           (p[i + 2] & 0x3F)));
                i += 3;
                break;
            default:
                malformedText();
        }
    }
    // Second pass joins a high surrogate directly followed by a low one into one supplementary
    // code point, e.g. D83D then DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600, written as
    // four bytes; every other unit, unpaired halves included, is written on its own.
    std::string out;
    out.reserve(n);
    for (std::size_t k = 0; k < units.size(); ++k) {
        std::uint32_t u = units[k];
        if (u >= 0xD800 && u <= 0xDBFF && k + 1 < units.size() && units[k + 1] >= 0xDC00 &&
            units[k + 1] <= 0xDFFF) {
            appendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (units[k + 1] - 0xDC00));
            ++k;
        } else {
            appendUtf8(out, u);
        }
    }
    return out;
}

}  // namespace

// Measures the stream by seeking to its end and back; a stream that cannot report or restore
// positions leaves streamLeft_ empty, and the failbit such a probe may set is cleared so later
// reads still work.
ResourceInput::ResourceInput(std::istream& stream, std::uint64_t memoryLimit)
    : stream_(stream), buffer_(BUFFER_SIZE), memoryLimit_(memoryLimit) {
    std::istream::pos_type start = stream_.tellg();
    if (start != std::istream::pos_type(-1)) {
        stream_.seekg(0, std::ios::end);
        std::istream::pos_type last = stream_.tellg();
        stream_.seekg(start);
        if (stream_ && last != std::istream::pos_type(-1) && last >= start) {
            streamLeft_ = static_cast<std::uint64_t>(last - start);
        }
    }
    stream_.clear(stream_.rdstate() & ~std::ios::failbit);
}

std::optional<std::uint64_t> ResourceInput::remaining() const {
    if (!streamLeft_) return std::nullopt;
    // Unread buffered bytes count too, since streamLeft_ only holds what has not yet been pulled
    // into the buffer.
    return *streamLeft_ + (end_ - pos_);
}

void ResourceInput::endOfData() {
    throw IOException("Unexpected end of resource data");
}

void ResourceInput::fill() {
    // Moves the unread bytes to the buffer's start so the whole free tail can be filled; the read
    // never asks for more than the known size still holds, and a short read or nothing left to ask
    // for marks the stream as ended for good.
    if (pos_ > 0) {
        std::memmove(buffer_.data(), buffer_.data() + pos_, end_ - pos_);
        end_ -= pos_;
        pos_ = 0;
    }
    std::size_t want = buffer_.size() - end_;
    if (streamLeft_) want = static_cast<std::size_t>(std::min<std::uint64_t>(want, *streamLeft_));
    if (want == 0 || streamEnded_) {
        streamEnded_ = true;
        return;
    }
    stream_.read(reinterpret_cast<char*>(buffer_.data() + end_), static_cast<std::streamsize>(want));
    auto got = static_cast<std::size_t>(stream_.gcount());
    end_ += got;
    if (streamLeft_) *streamLeft_ -= got;
    if (got < want) streamEnded_ = true;
}

void ResourceInput::need(std::size_t n) {
    // Loops because one fill may bring fewer bytes than asked for; a stream already ended, or one
    // that ends during the fill with too few bytes buffered, throws.
    while (end_ - pos_ < n) {
        if (streamEnded_) endOfData();
        fill();
        if (streamEnded_ && end_ - pos_ < n) endOfData();
    }
}

void ResourceInput::readRaw(std::uint8_t* out, std::size_t n) {
    if (n == 0) return;
    // Buffered bytes go out first; a rest smaller than the buffer is brought in by need, so after
    // compaction it always fits.
    std::size_t fromBuffer = std::min(n, end_ - pos_);
    std::memcpy(out, buffer_.data() + pos_, fromBuffer);
    pos_ += fromBuffer;
    out += fromBuffer;
    n -= fromBuffer;
    if (n == 0) return;
    if (n < buffer_.size()) {
        need(n);
        std::memcpy(out, buffer_.data() + pos_, n);
        pos_ += n;
        return;
    }
    // Large blocks go straight from the stream into their own buffer, never through ours.
    if (streamEnded_ || (streamLeft_ && *streamLeft_ < n)) endOfData();
    stream_.read(reinterpret_cast<char*>(out), static_cast<std::streamsize>(n));
    auto got = static_cast<std::size_t>(stream_.gcount());
    if (streamLeft_) *streamLeft_ -= got;
    if (got < n) {
        streamEnded_ = true;
        endOfData();
    }
}

std::uint8_t ResourceInput::readUnsignedByte() {
    // need is called only when the buffer is empty, so most single-byte reads are one index.
    if (pos_ == end_) need(1);
    return buffer_[pos_++];
}

std::int8_t ResourceInput::readByte() {
    return static_cast<std::int8_t>(readUnsignedByte());
}

bool ResourceInput::readBoolean() {
    return readUnsignedByte() != 0;
}

std::uint16_t ResourceInput::readUnsignedShort() {
    need(2);
    // Big-endian: bytes 01 02 give 0x0102 = 258.
    auto v = static_cast<std::uint16_t>((buffer_[pos_] << 8) | buffer_[pos_ + 1]);
    pos_ += 2;
    return v;
}

std::int16_t ResourceInput::readShort() {
    return static_cast<std::int16_t>(readUnsignedShort());
}

std::int32_t ResourceInput::readInt() {
    need(4);
    // Bytes 00 00 01 02 give 258; FF FF FF FF becomes -1 through the signed cast.
    std::uint32_t v = (std::uint32_t(buffer_[pos_]) << 24) | (std::uint32_t(buffer_[pos_ + 1]) << 16) |
                      (std::uint32_t(buffer_[pos_ + 2]) << 8) | std::uint32_t(buffer_[pos_ + 3]);
    pos_ += 4;
    return static_cast<std::int32_t>(v);
}

float ResourceInput::readFloat() {
    // The four bytes are taken as the float's bit pattern, so 3F 80 00 00 reads as 1.0f.
    return std::bit_cast<float>(static_cast<std::uint32_t>(readInt()));
}

std::string ResourceInput::readUTF() {
    // A length of at most 65535 always fits the 64 KiB buffer, so the text is decoded in place;
    // bytes are copied unchanged only when all are ASCII and none is zero, otherwise the decoder
    // handles the text.
    std::size_t n = readUnsignedShort();
    need(n);
    chargeMemory(n, "text");
    const std::uint8_t* p = buffer_.data() + pos_;
    pos_ += n;
    bool plain = std::all_of(p, p + n, [](std::uint8_t b) { return b != 0 && b < 0x80; });
    if (plain) return std::string(reinterpret_cast<const char*>(p), n);
    return decodeModifiedUtf8(p, n);
}

void ResourceInput::checkCount(std::int64_t count, std::int64_t bytesPerItem, const char* what,
                               std::uint64_t itemMemory) {
    // Each item takes at least bytesPerItem bytes, so a count of 1000 with 2 bytes per item fails
    // when fewer than 2000 bytes are left; without a known size only the memory charge bounds the
    // count.
    if (count < 0) throw IOException(corrupt(what, count));
    auto left = remaining();
    if (left && static_cast<std::uint64_t>(count) * static_cast<std::uint64_t>(bytesPerItem) > *left) {
        throw IOException(corrupt(what, count));
    }
    // Counts are at most 32 bits and element sizes small, so the product cannot wrap.
    chargeMemory(static_cast<std::uint64_t>(count) * itemMemory, what);
}

void ResourceInput::chargeMemory(std::uint64_t bytes, const char* what) {
    // Written as a subtraction so the sum cannot wrap: with a limit of 100, 60 charged and 50
    // asked, 60 > 100 - 50 fails; bytes above the limit is tested first so the subtraction never
    // goes below zero.
    if (bytes > memoryLimit_ || memoryCharged_ > memoryLimit_ - bytes) {
        throw IOException("Resource file too large: " + std::string(what) + " needs " +
                          std::to_string(bytes) + " bytes, past the " + std::to_string(memoryLimit_) +
                          " bytes of memory one file may take (" + ResourceSettings::MAX_BYTES + ")");
    }
    memoryCharged_ += bytes;
}

std::vector<std::uint8_t> ResourceInput::readBytes(std::int32_t length, const char* what) {
    if (length < 0) throw IOException(corrupt(what, length));
    auto n = static_cast<std::size_t>(length);
    auto left = remaining();
    if (left && n > *left) throw IOException(corrupt(what, length));
    // Charged in full before the first byte is taken, also where the data may end sooner: a length
    // that cannot fit fails here instead of after the buffer has grown.
    chargeMemory(n, what);
    // With a known size the length has already been checked against the data left, so one
    // allocation of the full length is made.
    if (left) {
        std::vector<std::uint8_t> bytes(n);
        readRaw(bytes.data(), n);
        return bytes;
    }
    // Without a size the buffer grows by the larger of 1 MiB and what it already holds, capped by
    // what is still wanted: 5 MiB comes in steps of 1, 1, 2 and 1 MiB, so a false length fails at
    // end of data within one step beyond the real data.
    std::vector<std::uint8_t> bytes;
    while (bytes.size() < n) {
        std::size_t step = std::min(n - bytes.size(), std::max(GROWTH_STEP, bytes.size()));
        std::size_t at = bytes.size();
        bytes.resize(at + step);
        readRaw(bytes.data() + at, step);
    }
    return bytes;
}

void ResourceInput::skipBytes(std::int32_t length, const char* what) {
    if (length < 0) throw IOException(corrupt(what, length));
    auto n = static_cast<std::size_t>(length);
    auto left = remaining();
    if (left && n > *left) throw IOException(corrupt(what, length));
    // Buffered bytes are passed first; the rest is skipped by seeking when the size is known,
    // otherwise by pulling it through the buffer and discarding it, where need throws if the data
    // ends first.
    std::size_t fromBuffer = std::min(n, end_ - pos_);
    pos_ += fromBuffer;
    n -= fromBuffer;
    if (n == 0) return;
    if (streamLeft_) {
        stream_.seekg(static_cast<std::streamoff>(n), std::ios::cur);
        if (!stream_) endOfData();
        *streamLeft_ -= n;
        return;
    }
    while (n > 0) {
        need(1);
        std::size_t step = std::min(n, end_ - pos_);
        pos_ += step;
        n -= step;
    }
}

}  // namespace kit
