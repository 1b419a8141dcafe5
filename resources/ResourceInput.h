#pragma once
#include <cstddef>
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

namespace kit {

/// The one cursor over a resource file: big-endian values composed from bytes, every read checked
/// against the data left. Failures are IOException. When the stream can tell its size (a file or a
/// string stream), lengths and counts are checked against the bytes left before anything is allocated;
/// otherwise large reads grow their buffer in bounded steps, so a lying length costs at most one step
/// beyond the data actually present.
class ResourceInput {
public:
    explicit ResourceInput(std::istream& stream);
    ResourceInput(const ResourceInput&) = delete;
    ResourceInput& operator=(const ResourceInput&) = delete;

    std::uint8_t readUnsignedByte();
    std::int8_t readByte();
    bool readBoolean();
    std::int16_t readShort();
    std::uint16_t readUnsignedShort();
    std::int32_t readInt();
    float readFloat();
    /// A 16-bit byte count, then modified UTF-8. The text is returned as UTF-8; a surrogate half that
    /// has no partner keeps its three-byte form, so nothing of the stored text is lost.
    std::string readUTF();

    /// Exactly length bytes, into a buffer of their own. what names the field in the error message.
    std::vector<std::uint8_t> readBytes(std::int32_t length, const char* what);
    /// Passes exactly length bytes; fails when the data ends first.
    void skipBytes(std::int32_t length, const char* what);

    /// Fails unless count >= 0 and count * bytesPerItem bytes can still follow; for element counts whose
    /// table is allocated before the elements are read.
    void checkCount(std::int64_t count, std::int64_t bytesPerItem, const char* what);

    /// Bytes left in the input, when the stream could tell its size.
    std::optional<std::uint64_t> remaining() const;

private:
    void fill();
    void need(std::size_t n);
    void readRaw(std::uint8_t* out, std::size_t n);
    [[noreturn]] static void endOfData();

    std::istream& stream_;
    std::vector<std::uint8_t> buffer_;
    std::size_t pos_ = 0;
    std::size_t end_ = 0;
    // Bytes not yet pulled from the stream, when known.
    std::optional<std::uint64_t> streamLeft_;
    bool streamEnded_ = false;
};

}  // namespace kit
