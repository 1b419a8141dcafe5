// The least a window of the application's kind needs: SDL2 with its software framebuffer and Cairo,
// drawing about as much as the main form (a background, a dozen rounded rectangles, thirty labels and
// one image). Each click redraws and presents a frame. With BANDORA_FRAME_LOG set it logs presented frames
// and input events as the application does, so desktop_compare.py can measure both the same way.
#include <SDL.h>
#include <cairo.h>
#include <time.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

constexpr int kWidth = 400;
constexpr int kHeight = 720;
constexpr double kPi = 3.14159265358979323846;

FILE* frameLog = nullptr;

void logEvent(const char* what) {
    if (!frameLog) return;
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    std::fprintf(frameLog, "%s %lld\n", what, static_cast<long long>(ts.tv_sec) * 1000000000LL + ts.tv_nsec);
    std::fflush(frameLog);
}

void roundedRect(cairo_t* cr, double x, double y, double w, double h, double r) {
    cairo_new_sub_path(cr);
    cairo_arc(cr, x + w - r, y + r, r, -kPi / 2, 0);
    cairo_arc(cr, x + w - r, y + h - r, r, 0, kPi / 2);
    cairo_arc(cr, x + r, y + h - r, r, kPi / 2, kPi);
    cairo_arc(cr, x + r, y + r, r, kPi, 3 * kPi / 2);
    cairo_close_path(cr);
}

cairo_surface_t* makeImage() {
    cairo_surface_t* image = cairo_image_surface_create(CAIRO_FORMAT_RGB24, 320, 64);
    cairo_t* cr = cairo_create(image);
    cairo_pattern_t* p = cairo_pattern_create_linear(0, 0, 320, 0);
    cairo_pattern_add_color_stop_rgb(p, 0, 0.05, 0.28, 0.63);
    cairo_pattern_add_color_stop_rgb(p, 1, 0.0, 0.51, 0.56);
    cairo_set_source(cr, p);
    cairo_paint(cr);
    cairo_pattern_destroy(p);
    cairo_destroy(cr);
    return image;
}

void draw(cairo_surface_t* surface, cairo_surface_t* image, int counter) {
    cairo_t* cr = cairo_create(surface);
    cairo_set_source_rgb(cr, 0.95, 0.96, 0.97);
    cairo_paint(cr);
    cairo_set_source_rgb(cr, 0.08, 0.4, 0.75);
    cairo_rectangle(cr, 0, 0, kWidth, 44);
    cairo_fill(cr);
    for (int i = 0; i < 12; ++i) {
        roundedRect(cr, 8 + (i % 2) * 196, 52 + (i / 2) * 52, 188, 44, 8);
        cairo_set_source_rgb(cr, 1, 1, 1);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0.68, 0.73, 0.77);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
    }
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_NORMAL);
    cairo_set_font_size(cr, 15);
    cairo_set_source_rgb(cr, 0.12, 0.16, 0.2);
    for (int i = 0; i < 30; ++i) {
        std::string text = "Label " + std::to_string(i) + " 446.0" + std::to_string(counter % 10);
        cairo_move_to(cr, 16 + (i % 3) * 128, 420 + (i / 3) * 20);
        cairo_show_text(cr, text.c_str());
    }
    cairo_set_source_surface(cr, image, 40, 640);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_flush(surface);
}

void present(SDL_Window* window, cairo_surface_t* surface) {
    SDL_Surface* target = SDL_GetWindowSurface(window);
    if (!target) return;
    const int w = std::min(kWidth, target->w);
    const int h = std::min(kHeight, target->h);
    SDL_ConvertPixels(w, h, SDL_PIXELFORMAT_ARGB8888, cairo_image_surface_get_data(surface),
                      cairo_image_surface_get_stride(surface), target->format->format, target->pixels,
                      target->pitch);
    SDL_UpdateWindowSurface(window);
    logEvent("frame");
}

}  // namespace

int main() {
    if (const char* path = std::getenv("BANDORA_FRAME_LOG")) frameLog = std::fopen(path, "a");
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
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kWidth, kHeight);
    cairo_surface_t* image = makeImage();
    int counter = 0;
    draw(surface, image, counter);
    present(window, surface);
    for (SDL_Event event; SDL_WaitEvent(&event);) {
        if (event.type == SDL_QUIT) break;
        if (event.type == SDL_MOUSEBUTTONUP) {
            logEvent("input");
            draw(surface, image, ++counter);
            present(window, surface);
        } else if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_EXPOSED) {
            present(window, surface);
        }
    }
    cairo_surface_destroy(image);
    cairo_surface_destroy(surface);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
