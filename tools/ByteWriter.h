#pragma once
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace restool {

/// Big-endian output of the resource file's stream values, into memory.
class ByteWriter {
public:
    void writeByte(int value) { bytes_.push_back(static_cast<std::uint8_t>(value)); }
    void writeBoolean(bool value) { writeByte(value ? 1 : 0); }
    void writeShort(int value);
    void writeInt(std::int32_t value);
    void writeFloat(float value);
    /// A 16-bit byte count, then the text as modified UTF-8. The text is UTF-8; unpaired surrogates in
    /// their three-byte form are accepted. Fails with std::invalid_argument for broken UTF-8 or a text
    /// longer than 65535 bytes once encoded.
    void writeUTF(const std::string& text);
    void writeBytes(std::span<const std::uint8_t> data) {
        bytes_.insert(bytes_.end(), data.begin(), data.end());
    }

    const std::vector<std::uint8_t>& bytes() const { return bytes_; }
    std::vector<std::uint8_t> take() { return std::move(bytes_); }
    std::size_t size() const { return bytes_.size(); }
    void reserve(std::size_t n) { bytes_.reserve(n); }

    /// The modified UTF-8 form of a UTF-8 text, without the count.
    static std::vector<std::uint8_t> encodeModifiedUtf8(const std::string& text);

private:
    std::vector<std::uint8_t> bytes_;
};

}  // namespace restool
