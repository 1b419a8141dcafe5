#pragma once
#include <memory>
#include <string>

namespace kit {

class Font;
class Image;

/// The one painter every component draws through. A port implements it over its drawing surface.
///
/// Coordinates are pixels relative to the current origin (translate). Colours are 0xRRGGBB with a
/// separate alpha (0 transparent to 255 opaque) that applies to shapes, text and images alike.
/// save() and restore() keep and bring back the origin, the clip, the colour, the alpha and the font.
class Graphics {
public:
    virtual ~Graphics() = default;

    virtual void save() = 0;
    virtual void restore() = 0;

    virtual void translate(int x, int y) = 0;
    /// Narrows the clip to the intersection with this rectangle.
    virtual void clipRect(int x, int y, int width, int height) = 0;
    /// The clip's bounds relative to the current origin.
    virtual void getClipBounds(int& x, int& y, int& width, int& height) const = 0;

    virtual void setColor(int rgb) = 0;
    virtual int getColor() const = 0;
    virtual void setAlpha(int alpha) = 0;
    virtual int getAlpha() const = 0;
    /// Null selects the kit's default font.
    virtual void setFont(std::shared_ptr<Font> font) = 0;
    virtual const std::shared_ptr<Font>& getFont() const = 0;

    virtual void fillRect(int x, int y, int width, int height) = 0;
    /// A rectangle outline whose stroke of thickness pixels lies inside the rectangle.
    virtual void drawRect(int x, int y, int width, int height, int thickness = 1) = 0;
    virtual void drawLine(int x1, int y1, int x2, int y2) = 0;
    /// Rectangles with corners of arcWidth x arcHeight (as an ellipse's diameters).
    virtual void fillRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight) = 0;
    virtual void drawRoundRect(int x, int y, int width, int height, int arcWidth, int arcHeight,
                               int thickness = 1) = 0;
    virtual void fillArc(int x, int y, int width, int height) = 0;

    /// From startColor to endColor across the rectangle (left to right when horizontal, else top to
    /// bottom); the current alpha applies.
    virtual void fillLinearGradient(int startColor, int endColor, int x, int y, int width, int height,
                                    bool horizontal) = 0;
    /// From startColor at (relativeX, relativeY) of the rectangle to endColor at a radius of
    /// relativeSize times half the rectangle's larger side.
    virtual void fillRadialGradient(int startColor, int endColor, int x, int y, int width, int height,
                                    float relativeX, float relativeY, float relativeSize) = 0;

    /// One line of text in the current font and colour; y is the top of the line.
    virtual void drawString(const std::string& text, int x, int y) = 0;

    /// An image at its own size.
    virtual void drawImage(const std::shared_ptr<Image>& image, int x, int y) = 0;
    /// An image stretched to width x height.
    virtual void drawImage(const std::shared_ptr<Image>& image, int x, int y, int width, int height) = 0;
    /// Part of an image (sx, sy, sw, sh) stretched onto the rectangle (dx, dy, dw, dh).
    virtual void drawImageRegion(const std::shared_ptr<Image>& image, int sx, int sy, int sw, int sh, int dx,
                                 int dy, int dw, int dh) = 0;
    /// The image repeated from (x, y) over the rectangle, at its own size.
    virtual void tileImage(const std::shared_ptr<Image>& image, int x, int y, int width, int height) = 0;
    /// An image stretched to width x height, turned by degrees clockwise about its centre.
    virtual void drawImageRotated(const std::shared_ptr<Image>& image, int x, int y, int width, int height,
                                  int degrees) = 0;
};

}  // namespace kit
