/*
 * Checks that SdlFramePresenter leaves a window showing exactly the latest frame while it sends
 * only the changed parts. It uses SDL's dummy video driver, whose window surface is memory the
 * test reads back. Random rectangles are painted into an image and handed over. About a third of
 * frames are never taken, so changes build up before a take. Each taken frame goes to taken and
 * then present. Now and then the surface is spoiled and invalidate is called, after which present
 * must restore the whole frame.
 */
#include "kit/port/SdlFramePresenter.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <random>
#include <vector>

#include "kit/port/FrameHandover.h"

using kit::FrameHandover;
using kit::ScreenRect;

namespace {

// A window of SDL's display-less video driver, whose surface is plain memory the test can read back.
class DummyWindow {
public:
    // The driver must be chosen before SDL_Init. If the init fails, window stays null and the test
    // skips.
    DummyWindow(int width, int height) {
        ::setenv("SDL_VIDEODRIVER", "dummy", 1);
        if (SDL_Init(SDL_INIT_VIDEO) != 0) return;
        window = SDL_CreateWindow("presenter", 0, 0, width, height, 0);
    }
    ~DummyWindow() {
        if (window != nullptr) SDL_DestroyWindow(window);
        SDL_Quit();
    }

    // The window surface's pixels as 0x00RRGGBB.
    std::vector<std::uint32_t> shown() const {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        std::vector<std::uint32_t> pixels;
        // Each pixel is read at pitch and BytesPerPixel offsets, and SDL_GetRGB reduces it to
        // 0x00RRGGBB. This lets the comparison ignore the surface's own format.
        for (int y = 0; y < surface->h; ++y) {
            for (int x = 0; x < surface->w; ++x) {
                std::uint32_t value = 0;
                std::memcpy(&value,
                            static_cast<const std::uint8_t*>(surface->pixels) + y * surface->pitch +
                                x * surface->format->BytesPerPixel,
                            sizeof value);
                std::uint8_t r = 0, g = 0, b = 0;
                SDL_GetRGB(value, surface->format, &r, &g, &b);
                pixels.push_back(static_cast<std::uint32_t>(r) << 16 | g << 8 | b);
            }
        }
        return pixels;
    }

    // Spoils what the surface holds, as a window whose content the display lost.
    void spoil() const {
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0xde, 0xad, 0x00));
    }

    SDL_Window* window = nullptr;
};

// Reads the image's 4-byte pixels as 32-bit words in host order, the way the test wrote them. The
// top byte is dropped to match the colour-only values that shown returns.
std::vector<std::uint32_t> visible(const std::vector<std::uint8_t>& image) {
    std::vector<std::uint32_t> pixels(image.size() / 4);
    std::memcpy(pixels.data(), image.data(), image.size());
    for (auto& pixel : pixels) pixel &= 0xffffffu;
    return pixels;
}

}  // namespace

// Frames that change in part, some replaced before they are taken, are shown by sending only what
// changed; a window that lost its content gets the whole frame again.
TEST(SdlFramePresenter, ShowsWhatChangedSinceTheFrameOnTheWindow) {
    constexpr int kWidth = 48;
    constexpr int kHeight = 32;
    DummyWindow window(kWidth, kHeight);
    if (window.window == nullptr) GTEST_SKIP() << "no dummy video driver: " << SDL_GetError();
    FrameHandover handover;
    kit::SdlFramePresenter presenter;
    std::mt19937 random(11);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    std::vector<std::uint8_t> image(static_cast<std::size_t>(kWidth) * kHeight * 4, 0x40);
    handover.handOver(image.data(), kWidth, kHeight, kWidth * 4, kit::ScreenRect{0, 0, kWidth, kHeight});
    for (int frame = 1; frame < 300; ++frame) {
        // A rectangle may run past the edge, for example x 45 with width 12 on a width of 48. Only
        // the inside part is painted, but the whole rectangle is handed over as the change.
        const ScreenRect changed{pick(kWidth), pick(kHeight), 1 + pick(12), 1 + pick(12)};
        const ScreenRect inside = changed.intersected({0, 0, kWidth, kHeight});
        const std::uint32_t colour = static_cast<std::uint32_t>(random()) & 0xffffffu;
        for (int y = inside.y; y < inside.y + inside.height; ++y) {
            for (int x = inside.x; x < inside.x + inside.width; ++x)
                std::memcpy(&image[(static_cast<std::size_t>(y) * kWidth + x) * 4], &colour, 4);
        }
        handover.handOver(image.data(), kWidth, kHeight, kWidth * 4, changed);
        if (pick(3) == 0) continue;
        ASSERT_TRUE(handover.take());
        presenter.taken(handover.current());
        // About one frame in twenty is spoiled. Without a full resend after invalidate, the
        // spoiled colour would remain outside the changed area and the comparison would fail.
        if (pick(20) == 0) {
            window.spoil();
            presenter.invalidate();
        }
        ASSERT_TRUE(presenter.present(window.window, handover.current()));
        ASSERT_EQ(window.shown(), visible(image)) << "frame " << frame;
    }
}
