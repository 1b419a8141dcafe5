/*
 * Paints the current form, the forms beneath it and any open chooser onto a Graphics. paintScreen
 * resets the animation flag and paints the form; a dialog first paints the forms beneath it, then
 * dims them. The form's chooser is painted last, on top. paintComponent recurses through the tree.
 * For each component it translates and clips to the bounds, then paints the background and border,
 * then the built-in content of labels, span labels and text fields, then the paint hook, then the
 * children shifted by the scroll, then a focus ring. paintBackground and paintBorder choose their
 * drawing by the style's background type and the border's type. The thread_local animatedDrawn
 * flag is set by atCurrentTime. paintComponent saves and restores it around each subtree, so every
 * call can answer whether an animated image was drawn in it.
 */
#include "kit/ui/ComponentPainter.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kit/graphics/Border.h"
#include "kit/graphics/Font.h"
#include "kit/graphics/Graphics.h"
#include "kit/graphics/Image.h"
#include "kit/graphics/Style.h"
#include "kit/graphics/Timeline.h"
#include "kit/platform/Display.h"
#include "kit/ui/Chooser.h"
#include "kit/ui/Container.h"
#include "kit/ui/Dialog.h"
#include "kit/ui/Form.h"
#include "kit/ui/Label.h"
#include "kit/ui/Metrics.h"
#include "kit/ui/Picker.h"
#include "kit/ui/SpanLabel.h"
#include "kit/ui/TextField.h"
#include "resources/UIManager.h"

namespace kit::painter {

namespace {

using metrics::alignedX;

// How dark the form under a dialog or a chooser turns.
constexpr int kDimAlpha = 120;

// Set while a paint runs: whether an animated image was drawn. Painting is confined to the EDT.
thread_local bool animatedDrawn = false;

// Moves each 8-bit channel of an 0xRRGGBB colour linearly towards another: amount 0 keeps rgb and
// 1 gives towards. Any alpha byte is dropped. Worked example: mix(0x808080, 0xffffff, 0.5) gives
// 128 + 127 × 0.5 = 191.5, truncated to 191, so 0xbfbfbf.
int mix(int rgb, int towards, double amount) {
    auto ch = [&](int shift) {
        int a = (rgb >> shift) & 0xff;
        int b = (towards >> shift) & 0xff;
        return static_cast<int>(a + (b - a) * amount) & 0xff;
    };
    return (ch(16) << 16) | (ch(8) << 8) | ch(0);
}

// Animated images show the frame of the kit's current time.
const std::shared_ptr<Image>& atCurrentTime(const std::shared_ptr<Image>& image) {
    // Any animation sets the flag, Timeline or not. The clock is masked to 30 bits so that the int
    // passed to setTime stays non-negative.
    if (image && image->isAnimation()) {
        if (auto* timeline = dynamic_cast<Timeline*>(image.get())) {
            timeline->setTime(static_cast<int>(Display::getInstance().currentTimeMillis() & 0x3fffffff));
        }
        animatedDrawn = true;
    }
    return image;
}

int imageWidth(const std::shared_ptr<Image>& image) {
    // A null image, or a failure while reading the size, counts as zero so the layout arithmetic
    // can go on.
    try {
        return image ? image->getWidth() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

int imageHeight(const std::shared_ptr<Image>& image) {
    try {
        return image ? image->getHeight() : 0;
    } catch (const std::exception&) {
        return 0;
    }
}

bool isRound(const Border* border) {
    return border != nullptr && border->getType() == Border::Type::Round;
}

// The border a component shows in its state: the pressed look while pressed, the focused instance while
// focused.
std::shared_ptr<Border> borderFor(Component& component, const Style& style) {
    // The pressed look takes priority over the focused one. A border without a focused instance
    // keeps its plain look under focus.
    std::shared_ptr<Border> border = style.getBorder();
    if (!border) return nullptr;
    if (component.isPressedState()) return border->createPressedVersion();
    if (component.hasFocus() && border->getFocusedInstance()) return border->getFocusedInstance();
    return border;
}

void paintBackgroundShape(Graphics& g, const Style& style, const Border* border, int x, int y, int width,
                          int height) {
    // An image border fills its own middle from its CENTER slot, so no style background is drawn
    // under it.
    if (border != nullptr && border->isImageBorder()) return;  // image borders paint their own centre
    if (!isRound(border)) {
        paintBackground(g, style, x, y, width, height);
        return;
    }
    // Rounded borders keep the background inside their corners.
    if (style.getBgTransparency() != 0) {
        // The colour fill is clipped to the rounded shape. paintBackground is then called with
        // transparency 0, so it skips its rectangular colour fill and draws only the image or
        // gradient.
        g.setColor(style.getBgColor());
        g.setAlpha(style.getBgTransparency());
        g.fillRoundRect(x, y, width, height, border->getArcWidth(), border->getArcHeight());
        g.setAlpha(255);
    }
    const std::int8_t type = Style::drawnBackgroundType(style.getBackgroundType());
    if (type != Style::BACKGROUND_NONE) {
        Style rest = style;
        rest.setBgTransparency(0);
        paintBackground(g, rest, x, y, width, height);
    }
}

// Decorations are drawn in the current colour, with a line thickness of the font height / 16, at
// least 1. A 32-pixel font gets 2-pixel lines. The underline sits below the baseline by a third of
// the descent.
void drawDecoratedString(Graphics& g, const Style& style, const std::string& text, int x, int y) {
    if (text.empty()) return;
    g.drawString(text, x, y);
    const int decoration = style.getTextDecoration();
    if (decoration == Style::TEXT_DECORATION_NONE) return;
    const Font& font = *g.getFont();
    const int width = font.stringWidth(text);
    const int line = std::max(1, font.getHeight() / 16);
    const int baseline = y + font.getAscent();
    if (style.isUnderline()) g.fillRect(x, baseline + std::max(1, font.getDescent() / 3), width, line);
    if (style.isStrikeThru()) g.fillRect(x, y + font.getHeight() / 2, width, line);
    if (style.isOverline()) g.fillRect(x, y, width, line);
}

struct Insets {
    int top;
    int left;
    int bottom;
    int right;
};

// The same sum of padding and border thickness as Component::getInsetPx, but taken from whichever
// style is passed in, such as the current state's style.
Insets insetsOf(const Style& style) {
    const int border = metrics::borderThickness(style);
    return {style.getPaddingPixels(Style::TOP) + border, style.getPaddingPixels(Style::LEFT) + border,
            style.getPaddingPixels(Style::BOTTOM) + border, style.getPaddingPixels(Style::RIGHT) + border};
}

void setTextLook(Graphics& g, const Style& style) {
    g.setFont(style.getFont());
    g.setColor(style.getFgColor());
    g.setAlpha(255);
}

// Lays out the content box inside the insets. Text alone is aligned and centred vertically. With
// an icon, LEFT and RIGHT place text and icon in a row aligned as a whole. Other positions stack
// them, each aligned on its own, and the pair is centred vertically.
void paintLabelContent(Graphics& g, Label& label, const Style& style, int width, int height) {
    const Insets in = insetsOf(style);
    const int cx = in.left;
    const int cy = in.top;
    const int cw = width - in.left - in.right;
    const int ch = height - in.top - in.bottom;
    setTextLook(g, style);
    const std::string& text = label.getText();
    const std::shared_ptr<Image>& icon = label.getIcon();
    const int iconW = imageWidth(icon);
    const int iconH = imageHeight(icon);
    const Font& font = *g.getFont();
    const int textW = text.empty() ? 0 : font.stringWidth(text);
    const int textH = text.empty() ? 0 : font.getHeight();
    const int gap = !text.empty() && icon ? label.getGap() : 0;
    const int position = label.getTextPosition();
    if (!icon) {
        drawDecoratedString(g, style, text, alignedX(style, cx, cw, textW), cy + (ch - textH) / 2);
        return;
    }
    if (position == Component::LEFT || position == Component::RIGHT) {
        const int total = textW + gap + iconW;
        int x = alignedX(style, cx, cw, total);
        // A picker's icon marks its right end: with the text left of it, the icon goes to the far side.
        if (position == Component::LEFT) {
            // The max keeps the icon after the text when the box is too narrow. Worked example: cx
            // 0, cw 200, textW 80, gap 4, iconW 16 and x 0 give iconX = max(84, 184) = 184.
            int iconX = std::max(x + textW + gap, cx + cw - iconW);
            drawDecoratedString(g, style, text, x, cy + (ch - textH) / 2);
            g.drawImage(atCurrentTime(icon), iconX, cy + (ch - iconH) / 2);
        } else {
            g.drawImage(atCurrentTime(icon), x, cy + (ch - iconH) / 2);
            drawDecoratedString(g, style, text, x + iconW + gap, cy + (ch - textH) / 2);
        }
        return;
    }
    const int total = textH + gap + iconH;
    int y = cy + (ch - total) / 2;
    const int iconX = alignedX(style, cx, cw, iconW);
    const int textX = alignedX(style, cx, cw, textW);
    // TOP puts the text above the icon. BOTTOM, and any other value, puts the icon first.
    if (position == Component::TOP) {
        drawDecoratedString(g, style, text, textX, y);
        g.drawImage(atCurrentTime(icon), iconX, y + textH + gap);
    } else {
        g.drawImage(atCurrentTime(icon), iconX, y);
        drawDecoratedString(g, style, text, textX, y + iconH + gap);
    }
}

// The span label's lines start at the top inset, one font height apart, and each line is aligned
// on its own. Lines that run past the height are cut off by the clip paintComponent set.
void paintSpanLabelContent(Graphics& g, SpanLabel& label, const Style& style, int width) {
    const Insets in = insetsOf(style);
    setTextLook(g, style);
    const Font& font = *g.getFont();
    int y = in.top;
    const int cw = width - in.left - in.right;
    for (const std::string& line : label.getLines()) {
        drawDecoratedString(g, style, line, alignedX(style, in.left, cw, font.stringWidth(line)), y);
        y += font.getHeight();
    }
}

void paintTextFieldContent(Graphics& g, TextField& field, const Style& style, int height) {
    const Insets in = insetsOf(style);
    setTextLook(g, style);
    const Font& font = *g.getFont();
    const int ch = height - in.top - in.bottom;
    const std::string& text = field.getText();
    const int textW = font.stringWidth(text);
    const int x = field.getTextX(style);
    const int y = in.top + (ch - font.getHeight()) / 2;
    // The selection and caret show only while the field is editing and has the focus. Caret and
    // anchor are byte offsets into text, measured with substr.
    if (field.isEditing() && field.hasFocus()) {
        const std::size_t start = std::min(field.getCaret(), field.getSelectionAnchor());
        const std::size_t end = std::max(field.getCaret(), field.getSelectionAnchor());
        if (start != end) {
            // The selection: the text's colour faintly behind the selected characters.
            const int sx = x + font.stringWidth(text.substr(0, start));
            const int sw = font.stringWidth(text.substr(start, end - start));
            g.setAlpha(70);
            g.fillRect(sx, y, sw, font.getHeight());
            g.setAlpha(255);
        }
        drawDecoratedString(g, style, text, x, y);
        // A caret at or past the end of the text sits one pixel after the text. The caret is the
        // font height / 12 wide, at least 1 pixel.
        const int caretX = field.getCaret() >= text.size()
                               ? x + textW + 1
                               : x + font.stringWidth(text.substr(0, field.getCaret()));
        g.fillRect(caretX, y, std::max(1, font.getHeight() / 12), font.getHeight());
    } else {
        drawDecoratedString(g, style, text, x, y);
    }
}

// WCAG relative luminance of an sRGB colour.
double luminance(int rgb) {
    // Each channel is linearised from sRGB and then weighted. The result runs from 0 for black to
    // 1 for white.
    auto linear = [&](int shift) {
        const double c = ((rgb >> shift) & 0xff) / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(16) + 0.7152 * linear(8) + 0.0722 * linear(0);
}

double contrast(int a, int b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    // The ratio runs from 1 for equal colours to 21 for black against white: (1 + 0.05) / (0 +
    // 0.05).
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The colour seen behind a component: its own background where that is opaque, else what its
// ancestors paint, down to the form's colour that fills the screen.
int backgroundBehind(Component& component) {
    // The walk uses each component's current style. A fully opaque background ends it, and the
    // root returns its colour whatever its transparency.
    for (Component* c = &component; c != nullptr; c = c->getParent()) {
        const Style& style = c->getCurrentStyle();
        if (style.getBgTransparency() == 255 || c->getParent() == nullptr) return style.getBgColor();
    }
    return 0xffffff;
}

// The colours of a focus ring: the band along the edge and the band inside it, the same colour when
// one colour does for both sides.
struct RingColours {
    int outer;
    int inner;
};

// A focus ring must stand out (3:1, as any part of a control a person has to see) against the
// background inside the component and the one around it. It keeps the theme's look where that is
// enough: the colour of the border the theme gives the focused look, else the text colour; else
// black or white. When the two sides need different ones (a light control on a dark card), the ring
// has two bands, each standing out against its own side and both against each other.
RingColours focusRingColours(Component& component, const Style& style, const Border* border) {
    const int inside = backgroundBehind(component);
    // Worked example: with inside white, outside 0x202020 and text 0x333333, the text colour
    // contrasts about 12.6 with white but about 1.3 with the dark side, so it fails. blackOrWhite
    // then gives white for the outer band and black for the inner band. The mask strips the border
    // colour's alpha byte.
    const int outside = component.getParent() ? backgroundBehind(*component.getParent()) : inside;
    constexpr double kVisible = 3.0;
    auto standsOut = [&](int colour) {
        return contrast(colour, inside) >= kVisible && contrast(colour, outside) >= kVisible;
    };
    const bool outlined = border != nullptr && (border->getType() == Border::Type::Line || isRound(border));
    if (outlined && !border->hasThemeColors() && standsOut(border->getColor() & 0xffffff)) {
        const int colour = border->getColor() & 0xffffff;
        return {colour, colour};
    }
    if (const int text = style.getFgColor() & 0xffffff; standsOut(text)) return {text, text};
    auto blackOrWhite = [](int against) {
        return contrast(0x000000, against) >= contrast(0xffffff, against) ? 0x000000 : 0xffffff;
    };
    // Both bands may come out the same colour, and then paintFocusRing draws a single band.
    return {blackOrWhite(outside), blackOrWhite(inside)};
}

// Every theme gets a visible focus, whatever its selected looks: a ring along the component's edge,
// over its border and inside its bounds (so that neighbours, clipping and layout stay as they are).
void paintFocusRing(Graphics& g, Component& component, const Style& style, const Border* border, int width,
                    int height) {
    // Wider than the border it covers, so that the ring stays a clear change where the theme draws the
    // border in the ring's colour (lines and round borders are drawn at least one pixel wide, etched and
    // bevelled ones two).
    int covered = 0;
    if (border != nullptr && !border->isEmpty()) {
        const Border::Type type = border->getType();
        const bool doubled = type == Border::Type::EtchedLowered || type == Border::Type::EtchedRaised ||
                             type == Border::Type::BevelLowered || type == Border::Type::BevelRaised;
        covered = doubled ? 2 : std::max(1, border->getThickness());
    }
    // Worked example: if convertToPixels(1, true) gives 6, its half is 3. Over a 1-pixel line
    // border the ring becomes 3 + 1 = 4 pixels wide.
    const int thickness = std::max(2, Display::getInstance().convertToPixels(1, true) / 2) + covered;
    const RingColours colours = focusRingColours(component, style, border);
    // Coordinates are the component's own, as paintComponent translated them. A band is inset from
    // the edge by the given amount. On round borders the arcs shrink by twice the inset, but not
    // below 0.
    auto band = [&](int colour, int inset) {
        g.setColor(colour);
        g.setAlpha(255);
        const int w = width - 2 * inset;
        const int h = height - 2 * inset;
        if (isRound(border)) {
            g.drawRoundRect(inset, inset, w, h, std::max(0, border->getArcWidth() - 2 * inset),
                            std::max(0, border->getArcHeight() - 2 * inset), thickness);
        } else {
            g.drawRect(inset, inset, w, h, thickness);
        }
    };
    band(colours.outer, 0);
    // The inner band is inset by the ring's thickness, so it lies just inside the outer band
    // without overlapping it.
    if (colours.inner != colours.outer) band(colours.inner, thickness);
}

// Draws two outlines, the second one pixel down and to the right of the first. A raised border
// puts the highlight outside, a lowered one the shadow.
void paintEtched(Graphics& g, int highlight, int shadow, bool raised, int x, int y, int width, int height) {
    const int outer = raised ? highlight : shadow;
    const int inner = raised ? shadow : highlight;
    g.setColor(outer);
    g.drawRect(x, y, width - 1, height - 1);
    g.setColor(inner);
    g.drawRect(x + 1, y + 1, width - 1, height - 1);
}

// Draws each edge as two one-pixel lines, the inner line one pixel in from the outer.
void paintBevel(Graphics& g, int highlightOuter, int highlightInner, int shadowOuter, int shadowInner,
                bool raised, int x, int y, int width, int height) {
    // Raised: light on the top and left edges; lowered: the other way round.
    const int topOuter = raised ? highlightOuter : shadowOuter;
    const int topInner = raised ? highlightInner : shadowInner;
    const int bottomOuter = raised ? shadowOuter : highlightOuter;
    const int bottomInner = raised ? shadowInner : highlightInner;
    const int r = x + width - 1;
    const int b = y + height - 1;
    g.setColor(topOuter);
    g.drawLine(x, y, r, y);
    g.drawLine(x, y, x, b);
    g.setColor(topInner);
    g.drawLine(x + 1, y + 1, r - 1, y + 1);
    g.drawLine(x + 1, y + 1, x + 1, b - 1);
    g.setColor(bottomOuter);
    g.drawLine(x, b, r, b);
    g.drawLine(r, y, r, b);
    g.setColor(bottomInner);
    g.drawLine(x + 1, b - 1, r - 1, b - 1);
    g.drawLine(r - 1, y + 1, r - 1, b - 1);
}

// Side images repeated (tile) or stretched (scale) along their edge.
void fillEdge(Graphics& g, const std::shared_ptr<Image>& image, int x, int y, int width, int height,
              bool scale) {
    // A zero or negative area is skipped, so sides whose corners take the whole length draw
    // nothing.
    if (!image || width <= 0 || height <= 0) return;
    if (scale) {
        g.drawImage(image, x, y, width, height);
    } else {
        g.tileImage(image, x, y, width, height);
    }
}

// Each edge is as thick as the larger of its corner image and its side image. The centre fills
// what lies between the edges, each side runs between its two corners, and the corners are drawn
// last, over the sides. Worked example: a 10 x 10 top-left image with a top image 12 high gives
// topH 12, so the centre starts 12 pixels down.
void paintNineImages(Graphics& g, const Border& border, int x, int y, int width, int height, bool scale) {
    using S = Border::ImageSlot;
    auto img = [&](S slot) { return atCurrentTime(border.getImage(slot)); };
    const int tlW = imageWidth(border.getImage(S::TOP_LEFT));
    const int tlH = imageHeight(border.getImage(S::TOP_LEFT));
    const int trW = imageWidth(border.getImage(S::TOP_RIGHT));
    const int blH = imageHeight(border.getImage(S::BOTTOM_LEFT));
    const int brW = imageWidth(border.getImage(S::BOTTOM_RIGHT));
    const int brH = imageHeight(border.getImage(S::BOTTOM_RIGHT));
    const int topH = std::max(tlH, imageHeight(border.getImage(S::TOP)));
    const int bottomH = std::max(brH, imageHeight(border.getImage(S::BOTTOM)));
    const int leftW = std::max(tlW, imageWidth(border.getImage(S::LEFT)));
    const int rightW = std::max(trW, imageWidth(border.getImage(S::RIGHT)));
    fillEdge(g, img(S::CENTER), x + leftW, y + topH, width - leftW - rightW, height - topH - bottomH, scale);
    fillEdge(g, img(S::TOP), x + tlW, y, width - tlW - trW, imageHeight(border.getImage(S::TOP)), scale);
    fillEdge(g, img(S::BOTTOM), x + imageWidth(border.getImage(S::BOTTOM_LEFT)),
             y + height - imageHeight(border.getImage(S::BOTTOM)),
             width - imageWidth(border.getImage(S::BOTTOM_LEFT)) - brW,
             imageHeight(border.getImage(S::BOTTOM)), scale);
    fillEdge(g, img(S::LEFT), x, y + tlH, imageWidth(border.getImage(S::LEFT)), height - tlH - blH, scale);
    fillEdge(g, img(S::RIGHT), x + width - imageWidth(border.getImage(S::RIGHT)),
             y + imageHeight(border.getImage(S::TOP_RIGHT)), imageWidth(border.getImage(S::RIGHT)),
             height - imageHeight(border.getImage(S::TOP_RIGHT)) - brH, scale);
    g.drawImage(img(S::TOP_LEFT), x, y);
    g.drawImage(img(S::TOP_RIGHT), x + width - trW, y);
    g.drawImage(img(S::BOTTOM_LEFT), x, y + height - blH);
    g.drawImage(img(S::BOTTOM_RIGHT), x + width - brW, y + height - brH);
}

// Three images: the top side and top-left corner, turned a quarter at a time for the other sides and
// corners; the centre fills the middle.
void paintThreeImages(Graphics& g, const Border& border, int x, int y, int width, int height) {
    using S = Border::ImageSlot;
    std::shared_ptr<Image> top = atCurrentTime(border.getImage(S::TOP));
    std::shared_ptr<Image> corner = atCurrentTime(border.getImage(S::TOP_LEFT));
    std::shared_ptr<Image> center = atCurrentTime(border.getImage(S::CENTER));
    // The sides start c in from each corner, and the centre is inset by edge on every side.
    const int c = std::max(imageWidth(corner), imageHeight(corner));
    const int t = imageHeight(top);
    const int edge = std::max(c, t);
    if (center) g.drawImage(center, x + edge, y + edge, width - 2 * edge, height - 2 * edge);
    if (top && t > 0) {
        const int topW = imageWidth(top);
        // The top image is tiled along the top, and the last tile is cropped to w. The same tile
        // turned 180 degrees is drawn along the bottom, clipped to its strip. The step is at least
        // 1, so a zero-width image cannot stall the loop.
        for (int px = x + c; px < x + width - c; px += std::max(1, topW)) {
            const int w = std::min(topW, x + width - c - px);
            g.drawImageRegion(top, 0, 0, w, t, px, y, w, t);
            g.save();
            g.clipRect(px, y + height - t, w, t);
            g.drawImageRotated(top, px, y + height - t, topW, t, 180);
            g.restore();
        }
        for (int py = y + c; py < y + height - c; py += std::max(1, topW)) {
            const int h = std::min(topW, y + height - c - py);
            // A side image turned a quarter is t wide and topW high; centre it on its strip.
            g.save();
            g.clipRect(x + width - t, py, t, h);
            g.drawImageRotated(top, x + width - t + (t - topW) / 2, py + (topW - t) / 2, topW, t, 90);
            g.restore();
            g.save();
            g.clipRect(x, py, t, h);
            g.drawImageRotated(top, x + (t - topW) / 2, py + (topW - t) / 2, topW, t, 270);
            g.restore();
        }
    }
    // One corner image, turned a quarter at a time clockwise, serves all four corners.
    if (corner) {
        const int cw = imageWidth(corner);
        const int ch = imageHeight(corner);
        g.drawImage(corner, x, y);
        g.drawImageRotated(corner, x + width - cw, y, cw, ch, 90);
        g.drawImageRotated(corner, x + width - cw, y + height - ch, cw, ch, 180);
        g.drawImageRotated(corner, x, y + height - ch, cw, ch, 270);
    }
}

// Two end images are stretched across the full thickness at their own length, and the centre image
// is repeated between them inside a clip. Horizontal uses the LEFT and RIGHT slots, vertical uses
// TOP and BOTTOM.
void paintCapsImages(Graphics& g, const Border& border, int x, int y, int width, int height,
                     bool horizontal) {
    using S = Border::ImageSlot;
    std::shared_ptr<Image> first = atCurrentTime(border.getImage(horizontal ? S::LEFT : S::TOP));
    std::shared_ptr<Image> last = atCurrentTime(border.getImage(horizontal ? S::RIGHT : S::BOTTOM));
    std::shared_ptr<Image> center = atCurrentTime(border.getImage(S::CENTER));
    if (horizontal) {
        const int fw = imageWidth(first);
        const int lw = imageWidth(last);
        if (first) g.drawImage(first, x, y, fw, height);
        if (last) g.drawImage(last, x + width - lw, y, lw, height);
        if (center) {
            g.save();
            g.clipRect(x + fw, y, width - fw - lw, height);
            // The step is at least 1, so a centre image of zero width cannot stall the loop.
            const int cw = std::max(1, imageWidth(center));
            for (int px = x + fw; px < x + width - lw; px += cw) g.drawImage(center, px, y, cw, height);
            g.restore();
        }
    } else {
        const int fh = imageHeight(first);
        const int lh = imageHeight(last);
        if (first) g.drawImage(first, x, y, width, fh);
        if (last) g.drawImage(last, x, y + height - lh, width, lh);
        if (center) {
            g.save();
            g.clipRect(x, y + fh, width, height - fh - lh);
            const int ch = std::max(1, imageHeight(center));
            for (int py = y + fh; py < y + height - lh; py += ch) g.drawImage(center, x, py, width, ch);
            g.restore();
        }
    }
}

// Dims the whole screen, then draws the panel from the "PickerList" style. Each row is drawn from
// "PickerListItem", and the highlighted entry uses that style's selected look. Rows are clipped to
// the panel inside its padding and stop at the last entry.
void paintChooser(Graphics& g, const Chooser& chooser, int screenWidth, int screenHeight) {
    auto picker = chooser.getPicker();
    if (!picker) return;
    auto& manager = UIManager::getInstance();
    Style list = manager.getComponentStyle("PickerList");
    Style item = manager.getComponentStyle("PickerListItem");
    Style selectedItem = manager.getComponentSelectedStyle("PickerListItem");
    const Chooser::Geometry geo = chooser.layout(screenWidth, screenHeight);
    g.setColor(0);
    g.setAlpha(kDimAlpha);
    g.fillRect(0, 0, screenWidth, screenHeight);
    g.setAlpha(255);
    const Border* border = list.getBorder().get();
    paintBackgroundShape(g, list, border, geo.x, geo.y, geo.width, geo.height);
    if (list.getBorder()) paintBorder(g, list, *list.getBorder(), geo.x, geo.y, geo.width, geo.height);
    g.save();
    g.clipRect(geo.x + geo.padding, geo.y + geo.padding, geo.width - 2 * geo.padding,
               geo.height - 2 * geo.padding);
    const auto& strings = picker->getStrings();
    for (int i = 0; i < geo.visibleRows && geo.firstRow + i < geo.rowCount; ++i) {
        const int index = geo.firstRow + i;
        const bool selected = index == chooser.getHighlight();
        const Style& style = selected ? selectedItem : item;
        const int rx = geo.x + geo.padding;
        const int ry = geo.y + geo.padding + i * geo.rowHeight;
        const int rw = geo.width - 2 * geo.padding;
        paintBackground(g, style, rx, ry, rw, geo.rowHeight);
        if (style.getBorder()) paintBorder(g, style, *style.getBorder(), rx, ry, rw, geo.rowHeight);
        setTextLook(g, style);
        const std::string& text = strings[static_cast<std::size_t>(index)];
        const int pl = style.getPaddingPixels(Style::LEFT);
        const int cw = rw - pl - style.getPaddingPixels(Style::RIGHT);
        drawDecoratedString(g, style, text, rx + alignedX(style, pl, cw, g.getFont()->stringWidth(text)),
                            ry + (geo.rowHeight - g.getFont()->getHeight()) / 2);
    }
    g.restore();
    // A thin bar tells that the list scrolls.
    if (geo.rowCount > geo.visibleRows) {
        const int track = geo.height - 2 * geo.padding;
        // Worked example: a track of 200, 10 visible rows and 40 rows give a bar 50 high (at least
        // 8). With firstRow 15 it sits (200 - 50) × 15 / 30 = 75 pixels down. The max(1, ...)
        // keeps the divisor above zero.
        const int barH = std::max(8, track * geo.visibleRows / geo.rowCount);
        const int barY =
            geo.y + geo.padding + (track - barH) * geo.firstRow / std::max(1, geo.rowCount - geo.visibleRows);
        g.setColor(item.getFgColor());
        g.setAlpha(90);
        g.fillRoundRect(geo.x + geo.width - geo.padding - 4, barY, 3, barH, 3, 3);
        g.setAlpha(255);
    }
}

void paintForm(Graphics& g, Form& form, int screenWidth, int screenHeight) {
    // A dialog first paints the form it came from, and that call recurses, so stacked dialogs
    // paint from the bottom up, each dimming what lies beneath it. A dialog that names itself as
    // its previous form skips this step.
    if (auto* dialog = dynamic_cast<Dialog*>(&form)) {
        if (auto previous = dialog->getPreviousForm(); previous && previous.get() != &form) {
            paintForm(g, *previous, screenWidth, screenHeight);
        }
        g.setColor(0);
        g.setAlpha(kDimAlpha);
        g.fillRect(0, 0, screenWidth, screenHeight);
        g.setAlpha(255);
    } else {
        // The strip below the form (kept free for a banner) shows the form's own colour.
        const Style& style = form.getStyle();
        g.setColor(style.getBgColor());
        g.setAlpha(255);
        g.fillRect(0, 0, screenWidth, screenHeight);
    }
    paintComponent(g, form);
}

}  // namespace

// Resets the flag for the frame and clips to the screen. Painting happens between save and
// restore, so the caller's Graphics state comes back unchanged.
bool paintScreen(Graphics& g, Form& current, int screenWidth, int screenHeight) {
    animatedDrawn = false;
    g.save();
    g.clipRect(0, 0, screenWidth, screenHeight);
    paintForm(g, current, screenWidth, screenHeight);
    if (const Chooser* chooser = current.getChooser()) paintChooser(g, *chooser, screenWidth, screenHeight);
    g.restore();
    return animatedDrawn;
}

// Returns whether an animated image was drawn in this component's subtree. Invisible components,
// empty ones and those wholly outside the clip draw nothing and answer false.
bool paintComponent(Graphics& g, Component& component) {
    if (!component.isVisible()) return false;
    const int width = component.getWidth();
    const int height = component.getHeight();
    int cx = 0, cy = 0, cw = 0, ch = 0;
    g.getClipBounds(cx, cy, cw, ch);
    const int x = component.getX();
    const int y = component.getY();
    if (width <= 0 || height <= 0 || x >= cx + cw || y >= cy + ch || x + width <= cx || y + height <= cy) {
        return false;
    }
    // The flag is cleared so it measures this subtree alone, and the caller's value is kept in
    // before. The value is ORed back at the end, so an ancestor's answer includes its children's.
    const bool before = animatedDrawn;
    animatedDrawn = false;
    g.save();
    g.translate(x, y);
    g.clipRect(0, 0, width, height);
    Style& style = component.getCurrentStyle();
    std::shared_ptr<Border> border = borderFor(component, style);
    paintBackgroundShape(g, style, border.get(), 0, 0, width, height);
    if (border) paintBorder(g, style, *border, 0, 0, width, height);
    if (auto* label = dynamic_cast<Label*>(&component)) {
        paintLabelContent(g, *label, style, width, height);
    } else if (auto* span = dynamic_cast<SpanLabel*>(&component)) {
        paintSpanLabelContent(g, *span, style, width);
    } else if (auto* field = dynamic_cast<TextField*>(&component)) {
        paintTextFieldContent(g, *field, style, height);
    }
    // The paint hook runs between save and restore, so any colour, clip or translation it sets
    // does not leak into the children or the focus ring.
    g.save();
    component.paint(g);
    g.restore();
    if (auto* container = dynamic_cast<Container*>(&component)) {
        g.save();
        // Children are positioned in the container's content, so the scroll offset moves them all
        // at once.
        g.translate(-container->getScrollX(), -container->getScrollY());
        for (const auto& child : container->getChildren()) paintComponent(g, *child);
        g.restore();
    }
    // The ring is drawn after the children so it lies over them, yet inside this component's clip.
    if (component.hasFocus()) paintFocusRing(g, component, style, border.get(), width, height);
    g.restore();
    const bool animated = animatedDrawn;
    animatedDrawn = before || animated;
    return animated;
}

// The colour is drawn first at the style's transparency as alpha; 0 draws no colour. The image or
// gradient is then chosen by drawnBackgroundType.
void paintBackground(Graphics& g, const Style& style, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const int transparency = style.getBgTransparency();
    if (transparency != 0) {
        g.setColor(style.getBgColor());
        g.setAlpha(transparency);
        g.fillRect(x, y, width, height);
    }
    // The alpha is reset so the image or gradient is drawn opaque, whatever the colour's
    // transparency.
    g.setAlpha(255);
    const std::int8_t type = Style::drawnBackgroundType(style.getBackgroundType());
    const BackgroundGradient& gradient = style.getBackgroundGradient();
    const std::shared_ptr<Image>& image = atCurrentTime(style.getBgImage());
    switch (type) {
        case Style::BACKGROUND_IMAGE_SCALED:
            if (image) g.drawImage(image, x, y, width, height);
            break;
        case Style::BACKGROUND_IMAGE_TILE_BOTH:
            if (image) g.tileImage(image, x, y, width, height);
            break;
        case Style::BACKGROUND_IMAGE_TILE_HORIZONTAL:
            // Horizontal tiling fills one row as high as the image, centred vertically. Vertical
            // tiling fills one column, centred horizontally.
            if (image) {
                const int h = imageHeight(image);
                g.tileImage(image, x, y + (height - h) / 2, width, h);
            }
            break;
        case Style::BACKGROUND_IMAGE_TILE_VERTICAL:
            if (image) {
                const int w = imageWidth(image);
                g.tileImage(image, x + (width - w) / 2, y, w, height);
            }
            break;
        case Style::BACKGROUND_IMAGE_ALIGNED_CENTER:
            if (image)
                g.drawImage(image, x + (width - imageWidth(image)) / 2,
                            y + (height - imageHeight(image)) / 2);
            break;
        case Style::BACKGROUND_GRADIENT_LINEAR_VERTICAL:
        case Style::BACKGROUND_GRADIENT_LINEAR_HORIZONTAL:
            g.fillLinearGradient(gradient.startColor, gradient.endColor, x, y, width, height,
                                 type == Style::BACKGROUND_GRADIENT_LINEAR_HORIZONTAL);
            break;
        case Style::BACKGROUND_GRADIENT_RADIAL:
            g.fillRadialGradient(gradient.startColor, gradient.endColor, x, y, width, height,
                                 gradient.relativeX, gradient.relativeY, gradient.relativeSize);
            break;
        default:
            // Colour only; an image without a type is drawn scaled, as older themes expect.
            if (type == Style::BACKGROUND_NONE && image) g.drawImage(image, x, y, width, height);
            break;
    }
}

// Theme-coloured borders take their colours from the style: Line and Round borders use the
// foreground, etched and bevelled ones shades mixed from the background. Other borders use their
// own colours. For Line and Round, the top byte of the ARGB colour is the alpha, and 0 there means
// opaque. Worked example: 0x80ff0000 draws at alpha 128, and 0x00ff0000 draws at 255.
void paintBorder(Graphics& g, const Style& style, Border& border, int x, int y, int width, int height) {
    if (width <= 0 || height <= 0) return;
    const bool theme = border.hasThemeColors();
    const int bg = style.getBgColor();
    g.setAlpha(255);
    switch (border.getType()) {
        case Border::Type::Empty:
            break;
        case Border::Type::Line:
            g.setColor(theme ? style.getFgColor() : border.getColor());
            if (!theme) g.setAlpha((border.getColor() >> 24) & 0xff ? (border.getColor() >> 24) & 0xff : 255);
            g.drawRect(x, y, width, height, std::max(1, border.getThickness()));
            break;
        case Border::Type::Round:
            g.setColor(theme ? style.getFgColor() : border.getColor());
            if (!theme) g.setAlpha((border.getColor() >> 24) & 0xff ? (border.getColor() >> 24) & 0xff : 255);
            g.drawRoundRect(x, y, width, height, border.getArcWidth(), border.getArcHeight(),
                            std::max(1, border.getThickness()));
            break;
        case Border::Type::EtchedLowered:
        case Border::Type::EtchedRaised: {
            // Worked example: with a theme background of 0x808080, the highlight is 0xcccccc (60%
            // towards white) and the shadow is 0x535353 (35% towards black).
            const int highlight = theme ? mix(bg, 0xffffff, 0.6) : border.getHighlightColor();
            const int shadow = theme ? mix(bg, 0x000000, 0.35) : border.getShadowColor();
            paintEtched(g, highlight, shadow, border.getType() == Border::Type::EtchedRaised, x, y, width,
                        height);
            break;
        }
        case Border::Type::BevelLowered:
        case Border::Type::BevelRaised: {
            const bool raised = border.getType() == Border::Type::BevelRaised;
            if (theme) {
                paintBevel(g, mix(bg, 0xffffff, 0.7), mix(bg, 0xffffff, 0.35), mix(bg, 0, 0.5),
                           mix(bg, 0, 0.25), raised, x, y, width, height);
            } else {
                paintBevel(g, border.getHighlightOuterColor(), border.getHighlightInnerColor(),
                           border.getShadowOuterColor(), border.getShadowInnerColor(), raised, x, y, width,
                           height);
            }
            break;
        }
        case Border::Type::Image:
            paintNineImages(g, border, x, y, width, height, false);
            break;
        case Border::Type::ImageScaled:
            paintNineImages(g, border, x, y, width, height, true);
            break;
        case Border::Type::ImageThree:
            paintThreeImages(g, border, x, y, width, height);
            break;
        case Border::Type::ImageHorizontal:
            paintCapsImages(g, border, x, y, width, height, true);
            break;
        case Border::Type::ImageVertical:
            paintCapsImages(g, border, x, y, width, height, false);
            break;
    }
    // The alpha is reset to 255 so that a Line or Round border's alpha does not carry into later
    // drawing.
    g.setAlpha(255);
}

}  // namespace kit::painter
