/*
 * Decodes JPEG bytes into opaque ARGB pixels with libjpeg and turns every library error,
 * corrupt-data warning and excess of scans into error text. decodeJpeg installs the error, message
 * and progress hooks, then calls readHeader and readPixels. Each of the two sets its own jump
 * point, so a longjmp from jpegFail lands there and the function answers false. Between the two
 * calls, images over the side or pixel limits and CMYK images are refused. JpegGuard destroys the
 * decompressor on every return.
 */
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>

#include "kit/graphics/Image.h"
#include "kit/graphics/ImageDecoder.h"

// libjpeg reports errors through error_exit, which must not return; ours longjmps back to the function
// that called into the library. Those functions hold nothing with a destructor, so the jump skips only
// C frames and trivial ones.

namespace kit {

namespace {

// pub must stay the first member, because cinfo->err is cast back to JpegError; message holds the
// text decodeJpeg reports.
struct JpegError {
    jpeg_error_mgr pub;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

struct JpegProgress {
    jpeg_progress_mgr pub;
    JpegError* error;
};

// Jumps to the jump point set last, readHeader's or readPixels'; callers fill message first.
[[noreturn]] void jpegFail(j_common_ptr cinfo) {
    auto* error = reinterpret_cast<JpegError*>(cinfo->err);
    std::longjmp(error->jump, 1);
}

void jpegErrorExit(j_common_ptr cinfo) {
    auto* error = reinterpret_cast<JpegError*>(cinfo->err);
    (*cinfo->err->format_message)(cinfo, error->message);
    jpegFail(cinfo);
}

// Level -1 is corrupt or truncated data, which libjpeg would paper over with grey; we refuse the image.
void jpegEmitMessage(j_common_ptr cinfo, int level) {
    if (level < 0) jpegErrorExit(cinfo);
}

void jpegOutputMessage(j_common_ptr) {}

// libjpeg calls this while decoding; input_scan_number counts the scans of a progressive image, so
// scan 257 ends decoding with an error.
void jpegProgress(j_common_ptr cinfo) {
    if (!cinfo->is_decompressor) return;
    auto* dinfo = reinterpret_cast<j_decompress_ptr>(cinfo);
    if (dinfo->input_scan_number > DecoderLimits::JPEG_MAX_SCANS) {
        auto* error = reinterpret_cast<JpegError*>(cinfo->err);
        std::snprintf(error->message, sizeof error->message, "more than %d scans",
                      DecoderLimits::JPEG_MAX_SCANS);
        jpegFail(cinfo);
    }
}

bool readHeader(jpeg_decompress_struct* cinfo, JpegError* error, JpegProgress* progress,
                const std::uint8_t* data, std::size_t size) {
    // A jump from jpegFail makes setjmp answer nonzero; the half-used decompressor is left for
    // JpegGuard to destroy.
    if (setjmp(error->jump)) return false;
    jpeg_create_decompress(cinfo);
    // The cap is set before jpeg_read_header, so every later library allocation is bounded by it.
    cinfo->mem->max_memory_to_use = DecoderLimits::JPEG_MAX_MEMORY;
    cinfo->progress = &progress->pub;
    jpeg_mem_src(cinfo, data, static_cast<unsigned long>(size));
    jpeg_read_header(cinfo, TRUE);
    return true;
}

bool readPixels(jpeg_decompress_struct* cinfo, JpegError* error, std::uint8_t* rgb, std::size_t rowBytes) {
    if (setjmp(error->jump)) return false;
    cinfo->out_color_space = JCS_RGB;
    jpeg_start_decompress(cinfo);
    // The rows are sized for three bytes per pixel, so any other component count is refused before
    // rows are written.
    if (cinfo->output_components != 3) {
        std::snprintf(error->message, sizeof error->message, "unexpected output components");
        return false;
    }
    while (cinfo->output_scanline < cinfo->output_height) {
        // Each scanline gets its own place in rgb; with width 100, scanline 5 starts at byte 1500.
        JSAMPROW row = rgb + static_cast<std::size_t>(cinfo->output_scanline) * rowBytes;
        jpeg_read_scanlines(cinfo, &row, 1);
    }
    jpeg_finish_decompress(cinfo);
    return true;
}

struct JpegGuard {
    jpeg_decompress_struct* cinfo;
    ~JpegGuard() { jpeg_destroy_decompress(cinfo); }
};

}  // namespace

DecodedImage decodeJpeg(const std::uint8_t* data, std::size_t size) {
    DecodedImage result;
    jpeg_decompress_struct cinfo;
    std::memset(&cinfo, 0, sizeof cinfo);
    JpegError error;
    std::memset(&error, 0, sizeof error);
    cinfo.err = jpeg_std_error(&error.pub);
    error.pub.error_exit = jpegErrorExit;
    error.pub.emit_message = jpegEmitMessage;
    error.pub.output_message = jpegOutputMessage;
    JpegProgress progress;
    std::memset(&progress, 0, sizeof progress);
    progress.pub.progress_monitor = jpegProgress;
    progress.error = &error;
    // The guard is declared before the first library call, so the decompressor is destroyed on
    // every return, failures included.
    JpegGuard guard{&cinfo};

    if (!readHeader(&cinfo, &error, &progress, data, size)) {
        result.error = std::string("JPEG: ") + error.message;
        return result;
    }
    const std::uint32_t width = cinfo.image_width;
    const std::uint32_t height = cinfo.image_height;
    // A 4096 x 4096 image is exactly MAX_PIXELS (16777216) and passes; 4097 x 4096 is refused
    // before the pixel buffer is allocated.
    if (width > DecoderLimits::MAX_SIDE || height > DecoderLimits::MAX_SIDE ||
        static_cast<std::int64_t>(width) * height > Image::MAX_PIXELS) {
        result.error =
            "JPEG: " + std::to_string(width) + " x " + std::to_string(height) + " exceeds the pixel limit";
        return result;
    }
    // CMYK and YCCK are refused before the RGB buffer is allocated.
    if (cinfo.jpeg_color_space == JCS_CMYK || cinfo.jpeg_color_space == JCS_YCCK) {
        result.error = "JPEG: CMYK images are not supported";
        return result;
    }
    std::vector<std::uint8_t> rgb(static_cast<std::size_t>(width) * height * 3);
    if (!readPixels(&cinfo, &error, rgb.data(), static_cast<std::size_t>(width) * 3)) {
        result.error = std::string("JPEG: ") + error.message;
        return result;
    }
    result.width = static_cast<int>(width);
    result.height = static_cast<int>(height);
    result.argb.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < result.argb.size(); ++i) {
        const std::uint8_t* p = &rgb[i * 3];
        // Alpha is always 0xFF, and the R, G, B bytes go into bits 16, 8 and 0.
        result.argb[i] = 0xFF000000u | (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2];
    }
    return result;
}

}  // namespace kit
