// Draws the theme's pictures, the picker icon and the partner shop's banner, each at the densities the
// theme ships, and the application's icon at the sizes desktops ask for (icons/<size>/bandora-free.png
// and icons/scalable/bandora-free.svg). Usage: assetgen <output directory>
#include <cairo-svg.h>
#include <cairo.h>
#include <fontconfig/fontconfig.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <stdexcept>
#include <string>
#include <vector>

// jpeglib.h needs size_t and FILE declared before it.
#include <jpeglib.h>

namespace {

constexpr double kPi = 3.14159265358979323846;

struct Variant {
    int density;
    double scale;
};
// Density levels of the kit's scale and the size factor of each against the medium level.
constexpr Variant kVariants[] = {{30, 1.0}, {40, 1.5}, {50, 2.0}};

void rgb(cairo_t* cr, int colour, double alpha = 1.0) {
    cairo_set_source_rgba(cr, ((colour >> 16) & 0xff) / 255.0, ((colour >> 8) & 0xff) / 255.0,
                          (colour & 0xff) / 255.0, alpha);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

// The shop's blue-to-teal tile, shared by the banner and the icon; the gradient runs from the origin to
// (toX, toY).
void brandTile(cairo_t* cr, double x, double y, double w, double h, double r, double toX, double toY) {
    cairo_pattern_t* fill = cairo_pattern_create_linear(0, 0, toX, toY);
    cairo_pattern_add_color_stop_rgb(fill, 0, 0x0d / 255.0, 0x47 / 255.0, 0xa1 / 255.0);
    cairo_pattern_add_color_stop_rgb(fill, 1, 0x00 / 255.0, 0x83 / 255.0, 0x8f / 255.0);
    roundedRect(cr, x, y, w, h, r);
    cairo_set_source(cr, fill);
    cairo_fill(cr);
    cairo_pattern_destroy(fill);
}

void check(cairo_status_t status, const std::string& what) {
    if (status != CAIRO_STATUS_SUCCESS)
        throw std::runtime_error(what + ": " + cairo_status_to_string(status));
}

// A chevron pointing down in a soft disc: the sign that a list opens.
void drawPickerIcon(const std::filesystem::path& path, double s) {
    const int size = static_cast<int>(std::lround(18 * s));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, size / 18.0, size / 18.0);
    cairo_arc(cr, 9, 9, 8.5, 0, 2 * kPi);
    rgb(cr, 0xe3ecf7);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2.2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
    rgb(cr, 0x1565c0);
    cairo_move_to(cr, 5.2, 7.3);
    cairo_line_to(cr, 9, 11.1);
    cairo_line_to(cr, 12.8, 7.3);
    cairo_stroke(cr);
    cairo_destroy(cr);
    check(cairo_surface_write_to_png(surface, path.c_str()), "writing " + path.string());
    cairo_surface_destroy(surface);
}

void writeJpeg(cairo_surface_t* surface, const std::filesystem::path& path) {
    cairo_surface_flush(surface);
    const int width = cairo_image_surface_get_width(surface);
    const int height = cairo_image_surface_get_height(surface);
    const int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) throw std::runtime_error("cannot write " + path.string());
    jpeg_compress_struct cinfo{};
    jpeg_error_mgr jerr{};
    cinfo.err = jpeg_std_error(&jerr);
    jpeg_create_compress(&cinfo);
    jpeg_stdio_dest(&cinfo, file);
    cinfo.image_width = static_cast<JDIMENSION>(width);
    cinfo.image_height = static_cast<JDIMENSION>(height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, 92, TRUE);
    jpeg_start_compress(&cinfo, TRUE);
    std::vector<unsigned char> row(static_cast<std::size_t>(width) * 3);
    while (cinfo.next_scanline < cinfo.image_height) {
        const auto* src = reinterpret_cast<const std::uint32_t*>(
            data + static_cast<std::ptrdiff_t>(cinfo.next_scanline) * stride);
        for (int x = 0; x < width; ++x) {
            row[static_cast<std::size_t>(x) * 3] = static_cast<unsigned char>(src[x] >> 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = static_cast<unsigned char>(src[x] >> 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = static_cast<unsigned char>(src[x]);
        }
        JSAMPROW rows[] = {row.data()};
        jpeg_write_scanlines(&cinfo, rows, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    std::fclose(file);
}

// The partner shop's banner: a handheld radio, the shop's name and what it sells.
void drawBanner(const std::filesystem::path& path, double s) {
    const int width = static_cast<int>(std::lround(320 * s));
    const int height = static_cast<int>(std::lround(64 * s));
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, width, height);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, s, s);
    rgb(cr, 0xf2f4f7);
    cairo_paint(cr);
    brandTile(cr, 0.5, 0.5, 319, 63, 10, 320, 0);
    // The radio: antenna, body, screen and speaker grille.
    rgb(cr, 0xffffff);
    roundedRect(cr, 22, 6, 4, 16, 2);
    cairo_fill(cr);
    roundedRect(cr, 14, 18, 24, 40, 5);
    cairo_fill(cr);
    rgb(cr, 0x0d47a1);
    roundedRect(cr, 18, 23, 16, 9, 2);
    cairo_fill(cr);
    cairo_set_line_width(cr, 1.6);
    for (int i = 0; i < 4; ++i) {
        cairo_move_to(cr, 19, 37 + i * 4.5);
        cairo_line_to(cr, 33, 37 + i * 4.5);
    }
    cairo_stroke(cr);
    rgb(cr, 0xffffff);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 22);
    cairo_move_to(cr, 50, 31);
    cairo_show_text(cr, "Kelvaro");
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 11.5);
    cairo_move_to(cr, 51, 49);
    cairo_show_text(cr, "Two-way radios and accessories");
    // The call to action.
    rgb(cr, 0xffc107);
    roundedRect(cr, 248, 20, 62, 24, 12);
    cairo_fill(cr);
    rgb(cr, 0x0d2a4a);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    cairo_set_font_size(cr, 12);
    cairo_move_to(cr, 257, 36.5);
    cairo_show_text(cr, "Shop");
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    cairo_move_to(cr, 296, 27.5);
    cairo_line_to(cr, 300.5, 32);
    cairo_line_to(cr, 296, 36.5);
    cairo_stroke(cr);
    cairo_destroy(cr);
    writeJpeg(surface, path);
    cairo_surface_destroy(surface);
}

// The application's icon on a 48-unit canvas: a handheld radio sending, on the banner's blue-to-teal
// tile. The lines stay thick enough to read at 16 pixels.
void drawAppIcon(cairo_t* cr, double size) {
    cairo_scale(cr, size / 48.0, size / 48.0);
    brandTile(cr, 1, 1, 46, 46, 9, 48, 48);
    // The radio and its waves together sit in the middle of the tile.
    cairo_translate(cr, 3, 0);
    // Antenna, body, screen and speaker grille.
    rgb(cr, 0xffffff);
    roundedRect(cr, 14, 6, 5, 14, 2.5);
    cairo_fill(cr);
    roundedRect(cr, 11, 16, 19, 27, 4);
    cairo_fill(cr);
    rgb(cr, 0x0d47a1);
    roundedRect(cr, 14.5, 20, 12, 7, 1.5);
    cairo_fill(cr);
    cairo_set_line_width(cr, 2);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_ROUND);
    for (int i = 0; i < 3; ++i) {
        cairo_move_to(cr, 15, 31.5 + i * 4);
        cairo_line_to(cr, 26, 31.5 + i * 4);
    }
    cairo_stroke(cr);
    // Two waves leaving the antenna.
    rgb(cr, 0xffc107);
    cairo_set_line_width(cr, 2.6);
    for (double r : {7.0, 12.0}) {
        cairo_new_sub_path(cr);
        cairo_arc(cr, 19, 12, r, -kPi * 0.3, kPi / 18);
        cairo_stroke(cr);
    }
}

void drawAppIconPng(const std::filesystem::path& path, int size) {
    std::filesystem::create_directories(path.parent_path());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size, size);
    cairo_t* cr = cairo_create(surface);
    drawAppIcon(cr, size);
    cairo_destroy(cr);
    check(cairo_surface_write_to_png(surface, path.c_str()), "writing " + path.string());
    cairo_surface_destroy(surface);
}

void drawAppIconSvg(const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    cairo_surface_t* surface = cairo_svg_surface_create(path.c_str(), 48, 48);
    cairo_t* cr = cairo_create(surface);
    drawAppIcon(cr, 48);
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    check(cairo_surface_status(surface), "writing " + path.string());
    cairo_surface_destroy(surface);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: assetgen <output directory>\n";
        return 2;
    }
    try {
        std::filesystem::path out(argv[1]);
        std::filesystem::create_directories(out);
        for (const Variant& v : kVariants) {
            drawPickerIcon(out / ("pickericon-" + std::to_string(v.density) + ".png"), v.scale);
            drawBanner(out / ("kelvaro-" + std::to_string(v.density) + ".jpg"), v.scale);
        }
        for (int size : {16, 24, 32, 48, 64, 128, 256})
            drawAppIconPng(out / "icons" / std::to_string(size) / "bandora-free.png", size);
        drawAppIconSvg(out / "icons" / "scalable" / "bandora-free.svg");
    } catch (const std::exception& e) {
        std::cerr << "assetgen: " << e.what() << "\n";
        return 1;
    }
    // Cairo's and fontconfig's caches go, so a leak checker sees a clean exit.
    cairo_debug_reset_static_data();
    FcFini();
    return 0;
}
