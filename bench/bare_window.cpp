// The least a window of the application's kind needs, built from the same libraries the application
// draws with: SDL2 with its software framebuffer, Cairo, fonts found through fontconfig and rasterised by
// FreeType, a PNG decoded by libpng and a JPEG decoded by libjpeg (the theme's own picker icon and banner).
// It draws about as much as the main form: a title bar, a dozen rounded rectangles, thirty labels in
// three sizes and two weights, the icon and the banner. Each click and each key redraws the whole window
// and presents a frame. With BANDORA_FRAME_LOG set it logs presented frames and input events as the
// application does, so desktop_compare.py and key_to_frame.py measure both the same way; the difference
// between the two is then the kit and the application, not the libraries.
#include <SDL.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <jpeglib.h>
#include <png.h>
#include <time.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace {

// The drawing's size; paint also uses it for its own image when the window's pixels cannot be
// drawn into directly.
constexpr int kWidth = 400;
constexpr int kHeight = 720;
constexpr double kPi = 3.14159265358979323846;

// Stays null unless BANDORA_FRAME_LOG names a file, which makes logEvent do nothing.
FILE* frameLog = nullptr;

void logEvent(const char* what) {
    if (!frameLog) return;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    // Each line is the event name and a monotonic time in nanoseconds; tv_sec 2 with tv_nsec 5
    // gives "frame 2000000005". Every line is flushed at once, so the log is complete even if the
    // process is killed.
    std::fprintf(frameLog, "%s %lld\n", what, static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    std::fflush(frameLog);
}

// One face at one pixel size, with the glyph masks it has drawn so far.
class Face {
public:
    // Asks fontconfig for a scalable face of the family, bold when asked, fills in its defaults,
    // and opens the matched file at its face index with FreeType. The process exits if nothing
    // usable is found.
    Face(FT_Library library, const char* family, bool bold, int pixelSize) {
        FcPattern* request = FcPatternCreate();
        FcPatternAddString(request, FC_FAMILY, reinterpret_cast<const FcChar8*>(family));
        if (bold) FcPatternAddInteger(request, FC_WEIGHT, FC_WEIGHT_BOLD);
        FcPatternAddBool(request, FC_SCALABLE, FcTrue);
        FcConfigSubstitute(nullptr, request, FcMatchPattern);
        FcDefaultSubstitute(request);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, request, &result);
        FcPatternDestroy(request);
        FcChar8* file = nullptr;
        int index = 0;
        if (match && FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            // A failed open leaves face_ null, so the check below reports it.
            if (FT_New_Face(library, reinterpret_cast<const char*>(file), index, &face_) != 0)
                face_ = nullptr;
        }
        if (match) FcPatternDestroy(match);
        if (!face_) {
            std::fprintf(stderr, "bare_window: no font for %s\n", family);
            std::exit(1);
        }
        // A width of 0 makes FreeType use the height for both dimensions.
        FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(pixelSize));
        // The ascender is in 26.6 fixed point; shifting by 6 gives whole pixels, so 1216 becomes
        // 19.
        ascent_ = static_cast<int>(face_->size->metrics.ascender >> 6);
    }
    ~Face() {
        for (auto& [c, glyph] : glyphs_) {
            if (glyph.mask) cairo_surface_destroy(glyph.mask);
        }
        FT_Done_Face(face_);
    }
    Face(const Face&) = delete;
    Face& operator=(const Face&) = delete;

    int ascent() const { return ascent_; }

    // y is the top of the line: the baseline sits ascent_ below it and each mask is raised by its
    // bitmap_top. Each byte of text is taken as one character code, and the pen moves by
    // whole-pixel advances.
    void show(cairo_t* cr, double x, double y, const std::string& text) {
        double pen = x;
        for (unsigned char c : text) {
            const Glyph& glyph = glyphFor(c);
            // The mask is painted in whatever source colour the caller has set.
            if (glyph.mask) cairo_mask_surface(cr, glyph.mask, pen + glyph.left, y + ascent_ - glyph.top);
            pen += glyph.advance;
        }
    }

private:
    struct Glyph {
        cairo_surface_t* mask = nullptr;
        int left = 0;
        int top = 0;
        int advance = 0;
    };

    // Every character is cached after its first use, including ones that failed to load or have no
    // bitmap (such as a space). These keep a null mask and their advance, so they are never loaded
    // again.
    const Glyph& glyphFor(char32_t c) {
        auto found = glyphs_.find(c);
        if (found != glyphs_.end()) return found->second;
        Glyph glyph;
        if (FT_Load_Char(face_, c, FT_LOAD_RENDER) == 0) {
            const FT_Bitmap& bitmap = face_->glyph->bitmap;
            glyph.left = face_->glyph->bitmap_left;
            glyph.top = face_->glyph->bitmap_top;
            glyph.advance = static_cast<int>(face_->glyph->advance.x >> 6);
            // Only 8-bit grey bitmaps are copied into a mask. Any other bitmap keeps its advance
            // but draws nothing.
            if (bitmap.width > 0 && bitmap.rows > 0 && bitmap.pixel_mode == FT_PIXEL_MODE_GRAY) {
                glyph.mask = cairo_image_surface_create(CAIRO_FORMAT_A8, static_cast<int>(bitmap.width),
                                                        static_cast<int>(bitmap.rows));
                unsigned char* data = cairo_image_surface_get_data(glyph.mask);
                const int stride = cairo_image_surface_get_stride(glyph.mask);
                // Rows are copied one at a time because Cairo's stride can be wider than the
                // bitmap and FreeType's pitch can differ from both.
                for (unsigned row = 0; row < bitmap.rows; ++row)
                    std::memcpy(data + row * stride, bitmap.buffer + row * bitmap.pitch, bitmap.width);
                // Cairo has to be told that its pixels were written behind its back.
                cairo_surface_mark_dirty(glyph.mask);
            }
        }
        return glyphs_.emplace(c, glyph).first->second;
    }

    FT_Face face_ = nullptr;
    int ascent_ = 0;
    std::map<char32_t, Glyph> glyphs_;
};

// A PNG file as a premultiplied Cairo image.
cairo_surface_t* readPng(const std::string& path) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) return nullptr;
    // BGRA byte order is Cairo's ARGB32 layout on a little-endian machine.
    image.format = PNG_FORMAT_BGRA;
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, static_cast<int>(image.width),
                                                          static_cast<int>(image.height));
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    if (!png_image_finish_read(&image, nullptr, data, stride, nullptr)) {
        cairo_surface_destroy(surface);
        return nullptr;
    }
    // libpng delivers straight alpha and Cairo expects premultiplied, so each colour byte is
    // scaled by alpha with rounding. A value of 200 with alpha 128 gives (25600 + 127) / 255 =
    // 100.
    for (unsigned y = 0; y < image.height; ++y) {
        unsigned char* p = data + y * stride;
        for (unsigned x = 0; x < image.width; ++x, p += 4) {
            const unsigned a = p[3];
            for (int i = 0; i < 3; ++i) p[i] = static_cast<unsigned char>((p[i] * a + 127) / 255);
        }
    }
    cairo_surface_mark_dirty(surface);
    return surface;
}

// A JPEG file as a Cairo image.
cairo_surface_t* readJpeg(const std::string& path) {
    FILE* file = std::fopen(path.c_str(), "rb");
    if (!file) return nullptr;
    jpeg_decompress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_stdio_src(&info, file);
    jpeg_read_header(&info, TRUE);
    // Requesting RGB makes each scanline three bytes per pixel, which matches the size of row.
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    cairo_surface_t* surface = cairo_image_surface_create(
        CAIRO_FORMAT_RGB24, static_cast<int>(info.output_width), static_cast<int>(info.output_height));
    unsigned char* data = cairo_image_surface_get_data(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    std::vector<unsigned char> row(info.output_width * 3);
    while (info.output_scanline < info.output_height) {
        unsigned char* rows[] = {row.data()};
        // Read before jpeg_read_scanlines, which advances output_scanline.
        const unsigned y = info.output_scanline;
        jpeg_read_scanlines(&info, rows, 1);
        auto* out = reinterpret_cast<std::uint32_t*>(data + y * stride);
        for (unsigned x = 0; x < info.output_width; ++x)
            out[x] = 0xFF000000u | (row[x * 3] << 16) | (row[x * 3 + 1] << 8) | row[x * 3 + 2];
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    std::fclose(file);
    cairo_surface_mark_dirty(surface);
    return surface;
}

// The faces are borrowed from main's scope. The two surfaces are created there and destroyed there
// after the event loop.
struct Screen {
    Face* title;
    Face* label;
    Face* bold;
    Face* small;
    cairo_surface_t* icon;
    cairo_surface_t* banner;
};

// Builds a closed path of four quarter arcs of radius r, clockwise from the top-right corner. The
// new sub-path keeps it from being joined to any earlier point.
void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// Redraws the whole scene every time. counter only changes the last digit of the labels, so every
// frame costs about the same.
void draw(cairo_surface_t* surface, const Screen& screen, int counter) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.95, 0.96, 0.97);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.08, 0.4, 0.75);
    cairo_rectangle(cr, 0, 0, kWidth, 44);
    cairo_fill(cr);
    cairo_set_source_rgb(cr, 1, 1, 1);
    screen.title->show(cr, 16, 10, "Bare window");
    for (int i = 0; i < 12; ++i) {
        // Two columns at x 8 and 204, six rows 52 apart; i = 11 lands at x 204, y 312.
        const double x = 8 + (i % 2) * 196;
        const double y = 52 + (i / 2) * 52;
        roundedRect(cr, x, y, 188, 44, 8);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.68, 0.73, 0.77);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        cairo_set_source_rgb(cr, 0.12, 0.16, 0.2);
        screen.bold->show(cr, x + 40, y + 12, "Choice " + std::to_string(i));
        if (screen.icon) {
            // Centres the icon vertically on a point 22 px into the 44 px cell, which is the
            // cell's middle.
            cairo_set_source_surface(cr, screen.icon, x + 8,
                                     y + 22 - cairo_image_surface_get_height(screen.icon) / 2);
            cairo_paint(cr);
        }
    }
    cairo_set_source_rgb(cr, 0.12, 0.16, 0.2);
    for (int i = 0; i < 30; ++i) {
        // counter 13 gives "446.03" at the end of every label.
        std::string text = "Label " + std::to_string(i) + " 446.0" + std::to_string(counter % 10);
        // The third label of each row uses the small face and the others the regular one; the bold
        // face is used only inside the cells.
        Face* face = i % 3 == 2 ? screen.small : screen.label;
        // Three columns at x 16, 144 and 272, and ten rows from y 372 to 552.
        face->show(cr, 16 + (i % 3) * 128, 372 + (i / 3) * 20, text);
    }
    if (screen.banner) {
        // Centred horizontally and 8 px above the bottom of the kWidth x kHeight drawing, not the
        // window's current size.
        cairo_set_source_surface(cr, screen.banner,
                                 (kWidth - cairo_image_surface_get_width(screen.banner)) / 2.0,
                                 kHeight - cairo_image_surface_get_height(screen.banner) - 8);
        cairo_paint(cr);
    }
    cairo_destroy(cr);
    // Flushes so the pixels are complete before SDL presents or converts them.
    cairo_surface_flush(surface);
}

// Draws straight into the window's framebuffer when Cairo can use its pixel layout, as the application
// does; otherwise into an image of its own that is converted.
void paint(SDL_Window* window, cairo_surface_t*& own, const Screen& screen, int counter) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return;
    // SDL's RGB888 has the same 32-bit xRGB layout as Cairo's RGB24, so Cairo wraps the window's
    // pixels with the window's pitch and draws into them directly.
    if (target->format->format == SDL_PIXELFORMAT_RGB888) {
        cairo_surface_t* direct =
            cairo_image_surface_create_for_data(static_cast<unsigned char*>(target->pixels),
                                                CAIRO_FORMAT_RGB24, target->w, target->h, target->pitch);
        draw(direct, screen, counter);
        cairo_surface_destroy(direct);
    } else {
        // Created on first need and kept for later frames; main destroys it after the loop.
        if (!own) own = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
        draw(own, screen, counter);
        // Converts only the area the drawing and the window share, so a resized window is neither
        // overrun nor padded.
        SDL_ConvertPixels(std::min(kWidth, target->w), std::min(kHeight, target->h), SDL_PIXELFORMAT_ARGB8888,
                          cairo_image_surface_get_data(own), cairo_image_surface_get_stride(own),
                          target->format->format, target->pixels, target->pitch);
    }
    SDL_UpdateWindowSurface(window);
    // Logged after the surface is presented, so each frame line follows its present.
    logEvent("frame");
}

}  // namespace

int main() {
    // Opened for appending, so several runs can accumulate in one log.
    if (const char* path = std::getenv("BANDORA_FRAME_LOG")) frameLog = std::fopen(path, "a");
    // Keeps the window surface an unaccelerated software framebuffer.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    SDL_Window* window = SDL_CreateWindow("Bare window", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED,
                                          kWidth, kHeight, SDL_WINDOW_RESIZABLE);
    if (!window) {
        std::fprintf(stderr, "bare_window: %s\n", SDL_GetError());
        return 1;
    }
    if (!FcInit()) {
        std::fprintf(stderr, "bare_window: fontconfig did not start\n");
        return 1;
    }
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0) {
        std::fprintf(stderr, "bare_window: FreeType did not start\n");
        return 1;
    }
    const std::string images = BARE_WINDOW_IMAGE_DIR;
    int status = 0;
    {
        Face title(library, "DejaVu Sans", true, 19);
        Face label(library, "DejaVu Sans", false, 15);
        Face bold(library, "DejaVu Sans", true, 15);
        Face small(library, "DejaVu Sans", false, 12);
        Screen screen{&title,
                      &label,
                      &bold,
                      &small,
                      readPng(images + "/pickericon-30.png"),
                      readJpeg(images + "/kelvaro-30.jpg")};
        // Missing fonts have already made Face exit; missing pictures set a failing status, but
        // the cleanup below still runs.
        if (!screen.icon || !screen.banner) {
            std::fprintf(stderr, "bare_window: the theme's pictures are missing from %s\n", images.c_str());
            status = 1;
        } else {
            cairo_surface_t* own = nullptr;
            int counter = 0;
            paint(window, own, screen, counter);
            // Blocks until an event arrives; the loop ends on quit or if waiting fails.
            for (SDL_Event event; SDL_WaitEvent(&event);) {
                if (event.type == SDL_QUIT) break;
                // Input is logged before the repaint it causes, so each input line is followed by
                // the frame that answers it.
                if (event.type == SDL_MOUSEBUTTONUP || event.type == SDL_KEYDOWN) {
                    logEvent("input");
                    // Only input advances the counter; expose and resize repaint the same text.
                    paint(window, own, screen, ++counter);
                } else if (event.type == SDL_WINDOWEVENT &&
                           (event.window.event == SDL_WINDOWEVENT_EXPOSED ||
                            event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
                    paint(window, own, screen, counter);
                }
            }
            if (own) cairo_surface_destroy(own);
        }
        // Either reader may have returned null, so each picture is freed only if it exists.
        if (screen.icon) cairo_surface_destroy(screen.icon);
        if (screen.banner) cairo_surface_destroy(screen.banner);
    }
    FT_Done_FreeType(library);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return status;
}
