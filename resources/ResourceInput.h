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
///
/// Everything the reader keeps from one file counts against a memory cap for the whole file (see
/// chargeMemory): a file whose lengths are each within the data left can still state more than any real
/// file holds (a sparse file, an endless pipe), and is refused before the memory is taken.
class ResourceInput {
public:
    static constexpr std::uint64_t NO_LIMIT = UINT64_MAX;
    /// Memory of one hash-map node beyond its value (the link and the cached hash), for callers that
    /// charge the maps they fill.
    static constexpr std::uint64_t MAP_NODE_OVERHEAD = 2 * sizeof(void*);

    /// memoryLimit caps what reading this one stream may allocate in all (ResourceSettings::maxBytes
    /// for a resource file).
    explicit ResourceInput(std::istream& stream, std::uint64_t memoryLimit = NO_LIMIT);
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
    /// has no partner keeps its three-byte form, so nothing of the stored text is lost. Its bytes are
    /// charged to the memory cap.
    std::string readUTF();

    /// Exactly length bytes, into a buffer of their own, charged to the memory cap. what names the field
    /// in the error message.
    std::vector<std::uint8_t> readBytes(std::int32_t length, const char* what);
    /// Passes exactly length bytes; fails when the data ends first.
    void skipBytes(std::int32_t length, const char* what);

    /// Fails unless count >= 0 and count * bytesPerItem bytes can still follow; for element counts whose
    /// table is allocated before the elements are read. count * itemMemory bytes, what the caller will
    /// allocate for the elements, are charged to the memory cap.
    void checkCount(std::int64_t count, std::int64_t bytesPerItem, const char* what,
                    std::uint64_t itemMemory);

    /// Counts bytes the caller is about to allocate for what it reads from this stream; fails with an
    /// IOException, before anything is allocated, when the stream's total would pass the memory cap.
    void chargeMemory(std::uint64_t bytes, const char* what);
    /// Bytes charged so far.
    std::uint64_t memoryCharged() const { return memoryCharged_; }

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
    std::uint64_t memoryLimit_;
    std::uint64_t memoryCharged_ = 0;
};

}  // namespace kit
