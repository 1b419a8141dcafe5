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
class Style;

/// Paints components with their styles through the painter interface: background (colour with
/// transparency, images scaled, tiled or aligned, gradients), border (every kind, with the pressed and
/// focused instances), text with its font, alignment and decoration, icons beside text, and then the
/// children of containers, clipped and scrolled; the focus owner gets a ring along its edge that stands
/// out 3:1 from the backgrounds on both sides in any theme. Also paints the whole screen: the current form, a
/// dialog over its dimmed form, and the open picker's chooser list.
namespace painter {

/// Paints the screen of screenWidth x screenHeight with form current, and the form's open chooser
/// over it. Answers whether an animated image was drawn, so that the port keeps repainting while it
/// shows.
bool paintScreen(Graphics& g, Form& current, int screenWidth, int screenHeight);

/// Paints one component and its children; g's origin is the component's parent's (scrolled) origin.
/// Answers whether an animated image was drawn.
bool paintComponent(Graphics& g, Component& component);

/// The background a style asks for over the rectangle.
void paintBackground(Graphics& g, const Style& style, int x, int y, int width, int height);

/// A border with the style's colours where the border takes them from the style.
void paintBorder(Graphics& g, const Style& style, Border& border, int x, int y, int width, int height);

}  // namespace painter
}  // namespace kit
