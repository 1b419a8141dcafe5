#pragma once
// Writes small PNG and JPEG files in memory for the graphics tests.
#include <png.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include <jpeglib.h>
#include <zlib.h>

namespace testimages {

/// A PNG of ARGB pixels (RGBA, 8 bits, no interlace unless asked). `addChunks`, when given, is called
/// before the header is written (afterImage false) and after the pixel rows (afterImage true), so that it
/// can add ancillary chunks on either side of the image data.
inline std::vector<std::uint8_t> png(
    int width, int height, const std::vector<std::uint32_t>& argb, bool interlaced = false,
    const std::function<void(png_structp, png_infop, bool afterImage)>& addChunks = {}) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("test PNG writer failed");
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA,
                 interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (addChunks) addChunks(png, info, false);
    png_write_info(png, info);
    std::vector<std::uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < argb.size(); ++i) {
        rgba[i * 4] = (argb[i] >> 16) & 0xFF;
        rgba[i * 4 + 1] = (argb[i] >> 8) & 0xFF;
        rgba[i * 4 + 2] = argb[i] & 0xFF;
        rgba[i * 4 + 3] = argb[i] >> 24;
    }
    std::vector<png_bytep> rows(height);
    for (int y = 0; y < height; ++y) rows[y] = rgba.data() + static_cast<size_t>(y) * width * 4;
    png_write_image(png, rows.data());
    if (addChunks) addChunks(png, info, true);
    png_write_end(png, addChunks ? info : nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

/// A PNG whose row y (packed as PNG stores it) is rowAt(y), written row by row.
template <typename RowAt>
std::vector<std::uint8_t> pngRows(int width, int height, int colorType, int depth, const RowAt& rowAt) {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("test PNG writer failed");
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, width, height, depth, colorType, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < height; ++y) png_write_row(png, rowAt(y));
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

/// A PNG of raw rows in any colour type and bit depth (samples big-endian, rows packed as PNG stores them).
inline std::vector<std::uint8_t> pngRaw(int width, int height, int colorType, int depth,
                                        std::vector<std::uint8_t> raw) {
    const size_t rowBytes = raw.size() / static_cast<size_t>(height);
    return pngRows(width, height, colorType, depth,
                   [&](int y) { return raw.data() + static_cast<size_t>(y) * rowBytes; });
}

/// A PNG of `height` copies of one raw row (packed as PNG stores it), written without holding the picture.
inline std::vector<std::uint8_t> pngRepeatedRow(int width, int height, int colorType, int depth,
                                                std::vector<std::uint8_t> row) {
    return pngRows(width, height, colorType, depth, [&](int) { return row.data(); });
}

/// A palette PNG with a tRNS entry, to check the expansion of palette and transparency.
inline std::vector<std::uint8_t> palettePng() {
    std::vector<std::uint8_t> out;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) throw std::runtime_error("test PNG writer failed");
    png_set_write_fn(
        png, &out,
        [](png_structp p, png_bytep data, png_size_t n) {
            auto* o = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(p));
            o->insert(o->end(), data, data + n);
        },
        nullptr);
    png_set_IHDR(png, info, 2, 1, 8, PNG_COLOR_TYPE_PALETTE, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_color palette[2] = {{255, 0, 0}, {0, 0, 255}};
    png_set_PLTE(png, info, palette, 2);
    png_byte alpha[1] = {0};
    png_set_tRNS(png, info, alpha, 1, nullptr);
    png_write_info(png, info);
    png_byte row[2] = {0, 1};
    png_write_row(png, row);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out;
}

/// A JPEG of RGB pixels (alpha ignored) at the given quality; scans, when given, replace the encoder's own
/// scan script.
inline std::vector<std::uint8_t> jpeg(int width, int height, const std::vector<std::uint32_t>& argb,
                                      bool progressive = false, int quality = 95,
                                      const std::vector<jpeg_scan_info>* scans = nullptr) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr jerr;
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buffer, &size);
    cinfo.image_width = width;
    cinfo.image_height = height;
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, quality, TRUE);
    if (progressive) jpeg_simple_progression(&cinfo);
    if (scans) {
        cinfo.scan_info = scans->data();
        cinfo.num_scans = static_cast<int>(scans->size());
    }
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<size_t>(width) * 3);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            std::uint32_t p = argb[static_cast<size_t>(y) * width + x];
            row[x * 3] = (p >> 16) & 0xFF;
            row[x * 3 + 1] = (p >> 8) & 0xFF;
            row[x * 3 + 2] = p & 0xFF;
        }
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&cinfo, &r, 1);
    }
    jpeg_finish_compress(&cinfo);
    std::vector<std::uint8_t> out(buffer, buffer + size);
    std::free(buffer);
    jpeg_destroy_compress(&cinfo);
    return out;
}

/// A valid progressive colour JPEG of 1 + 3 x 63 x 2 = 379 scans: every AC coefficient of every component
/// gets a first scan and a refinement scan of its own.
inline std::vector<std::uint8_t> jpegWithManyScans(int width, int height) {
    std::vector<jpeg_scan_info> scans;
    scans.push_back({3, {0, 1, 2, 0}, 0, 0, 0, 0});
    for (int al : {1, 0}) {
        for (int c = 0; c < 3; ++c) {
            for (int k = 1; k < 64; ++k) scans.push_back({1, {c, 0, 0, 0}, k, k, al == 1 ? 0 : 1, al});
        }
    }
    const std::vector<std::uint32_t> grey(static_cast<size_t>(width) * height, 0xFF808080u);
    return jpeg(width, height, grey, false, 75, &scans);
}

inline std::vector<std::uint32_t> solid(int width, int height, std::uint32_t argb) {
    return std::vector<std::uint32_t>(static_cast<size_t>(width) * height, argb);
}

inline std::uint32_t crc32(const std::uint8_t* data, size_t n) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (size_t i = 0; i < n; ++i) {
        crc ^= data[i];
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return crc ^ 0xFFFFFFFFu;
}

inline void putBE32(std::vector<std::uint8_t>& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(v >> shift));
}

/// A PNG signature, a valid IHDR chunk claiming width x height and an empty IDAT chunk: enough for the
/// header to be read, nothing to decode.
inline std::vector<std::uint8_t> pngHeaderOnly(std::uint32_t width, std::uint32_t height) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putBE32(out, 13);
    std::vector<std::uint8_t> chunk = {'I', 'H', 'D', 'R'};
    putBE32(chunk, width);
    putBE32(chunk, height);
    chunk.insert(chunk.end(), {8, 6, 0, 0, 0});
    out.insert(out.end(), chunk.begin(), chunk.end());
    putBE32(out, crc32(chunk.data(), chunk.size()));
    putBE32(out, 0);
    const std::uint8_t idat[] = {'I', 'D', 'A', 'T'};
    out.insert(out.end(), idat, idat + 4);
    putBE32(out, crc32(idat, 4));
    return out;
}

/// A PNG signature, a valid IHDR of a 2 x 1 palette image, and the 8-byte header of a chunk of the given
/// type that claims `length` bytes of data, with nothing behind it.
inline std::vector<std::uint8_t> pngChunkClaim(const char (&type)[5], std::uint32_t length) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    putBE32(out, 13);
    std::vector<std::uint8_t> chunk = {'I', 'H', 'D', 'R'};
    putBE32(chunk, 2);
    putBE32(chunk, 1);
    chunk.insert(chunk.end(), {8, 3, 0, 0, 0});
    out.insert(out.end(), chunk.begin(), chunk.end());
    putBE32(out, crc32(chunk.data(), chunk.size()));
    putBE32(out, length);
    out.insert(out.end(), type, type + 4);
    return out;
}

/// Appends a chunk as a PNG file holds it: length, type, data, and the CRC of type and data.
inline void putChunk(std::vector<std::uint8_t>& out, const char (&type)[5],
                     const std::vector<std::uint8_t>& data) {
    putBE32(out, static_cast<std::uint32_t>(data.size()));
    std::vector<std::uint8_t> typed(type, type + 4);
    typed.insert(typed.end(), data.begin(), data.end());
    out.insert(out.end(), typed.begin(), typed.end());
    putBE32(out, crc32(typed.data(), typed.size()));
}

/// The zlib stream of `raw` followed by `zeros` zero bytes. Unfinished, it stops right after them (flushed
/// to a byte boundary), as a stream that goes on would look when cut there.
inline std::vector<std::uint8_t> zlibStream(const std::vector<std::uint8_t>& raw, std::size_t zeros,
                                            bool finished) {
    z_stream z{};
    if (deflateInit(&z, Z_BEST_COMPRESSION) != Z_OK) throw std::runtime_error("deflateInit failed");
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> buffer(64 * 1024);
    auto feed = [&](const std::uint8_t* data, std::size_t size, int flush) {
        z.next_in = const_cast<Bytef*>(data);
        z.avail_in = static_cast<uInt>(size);
        do {
            z.next_out = buffer.data();
            z.avail_out = static_cast<uInt>(buffer.size());
            if (deflate(&z, flush) == Z_STREAM_ERROR) throw std::runtime_error("deflate failed");
            out.insert(out.end(), buffer.data(), z.next_out);
        } while (z.avail_out == 0 || z.avail_in > 0);
    };
    feed(raw.data(), raw.size(), Z_NO_FLUSH);
    const std::vector<std::uint8_t> block(64 * 1024, 0);
    for (std::size_t left = zeros; left > 0;) {
        const std::size_t n = std::min(left, block.size());
        feed(block.data(), n, Z_NO_FLUSH);
        left -= n;
    }
    feed(nullptr, 0, finished ? Z_FINISH : Z_SYNC_FLUSH);
    deflateEnd(&z);
    return out;
}

/// A non-interlaced 8-bit RGBA PNG of width x height whose image data is `stream`, in one IDAT chunk,
/// followed by IEND.
inline std::vector<std::uint8_t> pngOfStream(std::uint32_t width, std::uint32_t height,
                                             const std::vector<std::uint8_t>& stream) {
    std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<std::uint8_t> header;
    putBE32(header, width);
    putBE32(header, height);
    header.insert(header.end(), {8, 6, 0, 0, 0});
    putChunk(out, "IHDR", header);
    putChunk(out, "IDAT", stream);
    putChunk(out, "IEND", {});
    return out;
}

/// Rewrites the frame size in a JPEG's SOF0/SOF2 marker.
inline void setJpegSize(std::vector<std::uint8_t>& jpeg, std::uint16_t width, std::uint16_t height) {
    for (size_t i = 2; i + 9 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
            jpeg[i + 5] = height >> 8;
            jpeg[i + 6] = height & 0xFF;
            jpeg[i + 7] = width >> 8;
            jpeg[i + 8] = width & 0xFF;
            return;
        }
    }
    throw std::runtime_error("no SOF marker");
}

}  // namespace testimages
