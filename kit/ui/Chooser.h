#pragma once
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "kit/ui/KeyEvent.h"

namespace kit {

class Picker;

/// The open chooser of a picker: a panel of rows, one per entry, over the form that holds the picker.
/// The form keeps it as its top layer while it is open and sends it every pointer, wheel, key and
/// text event; it holds its own highlight and scroll position, and the painter draws it from here.
/// A press and release on a row chooses that entry, a release outside the panel cancels; the keys
/// move the highlight (Up, Down, PageUp, PageDown, Home, End), Enter chooses it and Escape cancels;
/// characters typed less than a second apart build a prefix and the highlight goes to the first entry
/// (from the highlighted one on) that starts with it; a character typed after a pause, or one that
/// leaves a prefix matching nothing, jumps to the next entry that starts with it, so repeating one
/// character steps through the entries that start with it.
class Chooser {
public:
    /// Where the panel sits on a screen: visibleRows rows of rowHeight show from firstRow on.
    struct Geometry {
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

    explicit Chooser(const std::shared_ptr<Picker>& picker);

    std::shared_ptr<Picker> getPicker() const { return picker_.lock(); }
    /// The panel on a screen of the given size: as wide as the entries (and the picker's rendering
    /// prototype) need, under the picker, moved only as far as it takes to stay on the screen. Until
    /// the list is scrolled the highlighted entry shows near its middle.
    Geometry layout(int screenWidth, int screenHeight) const;
    /// The panel on the display.
    Geometry layout() const;
    /// The highlighted entry, -1 for none (the selection is highlighted when the chooser opens).
    int getHighlight() const { return highlight_; }

    void pointerPressed(int x, int y);
    void pointerReleased(int x, int y);
    /// Scrolls by notches of the wheel, positive towards the top of the list.
    void wheel(int notches);
    /// The list's keys (arrows, pages, Home, End, Enter, Escape); answers whether the key was one.
    bool keyPressed(const KeyEvent& event);
    void textEntered(const std::string& text);

private:
    void highlight(int row);
    /// The first entry from row start on (wrapping) that starts with prefix, or -1.
    int findEntry(const std::string& prefix, int start) const;
    void choose(const std::optional<std::string>& entry);

    std::weak_ptr<Picker> picker_;
    int highlight_ = -1;
    std::optional<int> firstRow_;
    bool pressed_ = false;
    // The prefix typed so far and the clock time of its last character.
    std::string typed_;
    std::int64_t typedAt_ = 0;
};

}  // namespace kit
