#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace kit {

class Border;
class Component;
class Form;
class Graphics;
class Image;
class Picker;
class Style;

/// Paints components with their styles through the painter interface: background (colour with
/// transparency, images scaled, tiled or aligned, gradients), border (every kind, with the pressed and
/// focused instances), text with its font, alignment and decoration, icons beside text, and then the
/// children of containers, clipped and scrolled. Also paints the whole screen: the current form, a
/// dialog over its dimmed form, and the open picker's chooser list.
namespace painter {

/// The chooser of an open picker as drawn on a screen: a panel of rows, one per entry, of which
/// visibleRows show from firstRow on.
struct ChooserGeometry {
    int x = 0;
    int y = 0;
    int width = 0;
    int height = 0;
    int padding = 0;
    int rowHeight = 1;
    int firstRow = 0;
    int visibleRows = 0;
    int rowCount = 0;

    /// The entry index under a screen point, or -1 when the point is on no row.
    int rowAt(int screenX, int screenY) const;
    bool contains(int screenX, int screenY) const {
        return screenX >= x && screenY >= y && screenX < x + width && screenY < y + height;
    }
};

/// Where the chooser of picker sits on a screen of the given size. firstRow is the first entry shown;
/// none shows the selected entry near the middle. The first row is kept within the list.
ChooserGeometry chooserGeometry(Picker& picker, int screenWidth, int screenHeight,
                                std::optional<int> firstRow = std::nullopt);

/// The picker whose chooser is open on the form, or null.
std::shared_ptr<Picker> findOpenPicker(Form& form);

/// Paints the screen of screenWidth x screenHeight with form current. chooserFirstRow scrolls an open
/// chooser (see chooserGeometry). Answers whether an animated image was drawn, so that the port keeps
/// repainting while it shows.
bool paintScreen(Graphics& g, Form& current, int screenWidth, int screenHeight,
                 std::optional<int> chooserFirstRow = std::nullopt);

/// Paints one component and its children; g's origin is the component's parent's (scrolled) origin.
/// Answers whether an animated image was drawn.
bool paintComponent(Graphics& g, Component& component);

/// The background a style asks for over the rectangle.
void paintBackground(Graphics& g, const Style& style, int x, int y, int width, int height);

/// A border with the style's colours where the border takes them from the style.
void paintBorder(Graphics& g, const Style& style, Border& border, int x, int y, int width, int height);

}  // namespace painter
}  // namespace kit
