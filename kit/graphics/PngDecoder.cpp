#include <png.h>
#include <zlib.h>

#include <csetjmp>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <utility>

#include "kit/graphics/Image.h"
#include "kit/graphics/ImageDecoder.h"

// libpng reports errors by longjmp. Every function below that calls into libpng sets its own jump
// point and holds nothing with a destructor, so a longjmp skips only C frames and trivial ones.

namespace kit {

namespace {

struct PngInput {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t pos;
    // Set once the rows are being read, with what tells when the last of them is in.
    bool readingRows;
    bool interlaced;
    png_uint_32 height;
    char error[256];
};

// What readRows' jump point receives when reading stopped after the last row (errors jump with 1).
constexpr int kEveryRowIsIn = 2;

bool everyRowIsIn(png_structp png, const PngInput& input) {
    // With libpng's deinterlacing every pass runs over every row, and the pass number goes past the last
    // pass (6) once it is done.
    return input.interlaced ? png_get_current_pass_number(png) > 6
                            : png_get_current_row_number(png) >= input.height;
}

void pngError(png_structp png, png_const_charp message) {
    auto* input = static_cast<PngInput*>(png_get_error_ptr(png));
    std::snprintf(input->error, sizeof input->error, "%s", message ? message : "error");
    png_longjmp(png, 1);
}

void pngWarning(png_structp, png_const_charp) {}

void pngRead(png_structp png, png_bytep out, png_size_t length) {
    auto* input = static_cast<PngInput*>(png_get_io_ptr(png));
    // After the last row libpng would inflate the rest of the compressed stream, however long it goes on,
    // only to check it, and then read the chunks after it: none of that changes a pixel, so reading ends
    // at the first byte asked for once every row is in.
    if (input->readingRows && everyRowIsIn(png, *input)) png_longjmp(png, kEveryRowIsIn);
    if (length > input->size - input->pos) png_error(png, "truncated data");
    std::memcpy(out, input->data + input->pos, length);
    input->pos += length;
}

// The pixels need only the critical chunks and tRNS. Every other chunk is skipped unread, in small pieces
// and never buffered, so whatever length it claims costs no memory: libpng would otherwise buffer text and
// suggested-palette chunks whole, and for ancillary chunks its own chunk limit is only a warning.
bool skipChunksThePixelsDoNotNeed(png_structp png) {
    if (setjmp(png_jmpbuf(png))) return false;
    static const png_byte transparency[] = "tRNS";
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_NEVER, nullptr, -1);
    png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_AS_DEFAULT, transparency, 1);
    return true;
}

bool readHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    png_uint_32 w = 0;
    png_uint_32 h = 0;
    int depth = 0;
    int colorType = 0;
    png_get_IHDR(png, info, &w, &h, &depth, &colorType, nullptr, nullptr, nullptr);
    if (colorType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colorType == PNG_COLOR_TYPE_GRAY && depth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (png_get_valid(png, info, PNG_INFO_tRNS)) png_set_tRNS_to_alpha(png);
    if (depth == 16) png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_GRAY || colorType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    if (png_get_rowbytes(png, info) != static_cast<png_size_t>(w) * 4)
        png_error(png, "unexpected row layout");
    *width = w;
    *height = h;
    return true;
}

// Answers whether every row was read; reading stops right after the last one (see pngRead).
bool readRows(png_structp png, png_infop info, png_bytepp rows, PngInput& input) {
    switch (setjmp(png_jmpbuf(png))) {
        case 0:
            break;
        case kEveryRowIsIn:
            return true;
        default:
            return false;
    }
    input.interlaced = png_get_interlace_type(png, info) != PNG_INTERLACE_NONE;
    input.height = png_get_image_height(png, info);
    input.readingRows = true;
    png_read_image(png, rows);
    return true;
}

std::uint32_t bigEndian32(const std::uint8_t* p) {
    return (std::uint32_t{p[0]} << 24) | (std::uint32_t{p[1]} << 16) | (std::uint32_t{p[2]} << 8) | p[3];
}

// libpng checks a chunk's CRC when it has read the chunk to its end, which reading never does for the
// image data chunk that held the last row. That chunk, the one input.pos lies in, is checked here: whole
// in the file and matching its CRC. Answers the error, empty when there is none.
std::string checkLastImageDataChunk(const PngInput& input) {
    // chunk := length(4, big-endian) type(4) data(length) crc(4 over type and data)
    std::size_t at = 8;  // past the signature
    while (at <= input.size && input.size - at >= 8) {
        const std::uint32_t length = bigEndian32(input.data + at);
        const std::size_t dataAt = at + 8;
        if (length > PNG_UINT_31_MAX) break;
        if (input.pos > dataAt + length) {
            at = dataAt + length + 4;
            continue;
        }
        if (input.size - dataAt < std::size_t{length} + 4) return "PNG: truncated data";
        uLong crc = crc32(0, input.data + at + 4, 4);
        crc = crc32(crc, input.data + dataAt, length);
        if (crc != bigEndian32(input.data + dataAt + length)) return "PNG: IDAT: CRC error";
        return {};
    }
    return "PNG: truncated data";
}

struct PngGuard {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngGuard() {
        if (png) png_destroy_read_struct(&png, info ? &info : nullptr, nullptr);
    }
};

}  // namespace

DecodedImage decodePng(const std::uint8_t* data, std::size_t size) {
    DecodedImage result;
    PngInput input{data, size, 0, false, false, 0, {}};
    PngGuard guard;
    guard.png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &input, pngError, pngWarning);
    if (guard.png) guard.info = png_create_info_struct(guard.png);
    if (!guard.png || !guard.info) {
        result.error = "PNG: out of memory";
        return result;
    }
    png_set_read_fn(guard.png, &input, pngRead);
    png_set_user_limits(guard.png, DecoderLimits::MAX_SIDE, DecoderLimits::MAX_SIDE);
    png_set_chunk_cache_max(guard.png, DecoderLimits::PNG_CHUNK_CACHE_MAX);
    png_set_chunk_malloc_max(guard.png, DecoderLimits::PNG_CHUNK_MALLOC_MAX);
    // Reading stops at the first byte asked for after the last row, but libpng first inflates what it has
    // read of the stream (to check the rest): small pieces keep that to at most 256 x 1032 bytes (258 KiB).
    png_set_compression_buffer_size(guard.png, DecoderLimits::PNG_READ_PIECE);

    png_uint_32 width = 0;
    png_uint_32 height = 0;
    if (!skipChunksThePixelsDoNotNeed(guard.png) || !readHeader(guard.png, guard.info, &width, &height)) {
        result.error = std::string("PNG: ") + input.error;
        return result;
    }
    if (static_cast<std::int64_t>(width) * height > Image::MAX_PIXELS) {
        result.error =
            "PNG: " + std::to_string(width) + " x " + std::to_string(height) + " exceeds the pixel limit";
        return result;
    }
    // libpng writes each pixel's R, G, B, A bytes into the very four bytes that then hold its ARGB value,
    // so the picture is in memory once while it decodes.
    std::vector<std::uint32_t> argb(static_cast<std::size_t>(width) * height);
    auto* bytes = reinterpret_cast<std::uint8_t*>(argb.data());
    std::vector<png_bytep> rows(height);
    for (png_uint_32 y = 0; y < height; ++y) rows[y] = bytes + static_cast<std::size_t>(y) * width * 4;
    if (!readRows(guard.png, guard.info, rows.data(), input)) {
        result.error = std::string("PNG: ") + input.error;
        return result;
    }
    if (std::string error = checkLastImageDataChunk(input); !error.empty()) {
        result.error = std::move(error);
        return result;
    }
    for (std::size_t i = 0; i < argb.size(); ++i) {
        const std::uint8_t* p = bytes + i * 4;
        argb[i] =
            (std::uint32_t{p[3]} << 24) | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    result.width = static_cast<int>(width);
    result.height = static_cast<int>(height);
    result.argb = std::move(argb);
    return result;
}

}  // namespace kit
