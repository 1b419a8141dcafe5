#include "kit/ui/Chooser.h"

#include <algorithm>
#include <cctype>

#include "kit/platform/Display.h"
#include "kit/ui/Metrics.h"
#include "kit/ui/Picker.h"
#include "resources/UIManager.h"

namespace kit {

namespace {

// Rows one notch of the wheel scrolls.
constexpr int kWheelRows = 3;
// Characters typed at most this far apart build one prefix.
constexpr std::int64_t kTypeAheadMillis = 1000;

bool startsWith(const std::string& entry, const std::string& prefix) {
    if (prefix.empty() || entry.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(entry[i])) !=
            std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    }
    return true;
}

// Whether text is piece typed over and over (a piece is one typed character, perhaps several bytes).
bool repeats(const std::string& text, const std::string& piece) {
    if (piece.empty() || text.size() % piece.size() != 0) return false;
    for (std::size_t at = 0; at < text.size(); at += piece.size()) {
        if (!startsWith(text.substr(at, piece.size()), piece)) return false;
    }
    return true;
}

}  // namespace

int Chooser::Geometry::rowAt(int screenX, int screenY) const {
    if (screenX < x || screenX >= x + width) return -1;
    const int top = y + padding;
    if (screenY < top || screenY >= top + visibleRows * rowHeight) return -1;
    const int row = firstRow + (screenY - top) / rowHeight;
    return row < rowCount ? row : -1;
}

Chooser::Chooser(const std::shared_ptr<Picker>& picker) : picker_(picker) {
    const auto& strings = picker->getStrings();
    auto it = std::find(strings.begin(), strings.end(), picker->getSelectedString());
    highlight_ = it == strings.end() ? -1 : static_cast<int>(it - strings.begin());
}

Chooser::Geometry Chooser::layout(int screenWidth, int screenHeight) const {
    Geometry geo;
    auto picker = picker_.lock();
    if (!picker) return geo;
    auto& manager = UIManager::getInstance();
    const Style list = manager.getComponentStyle("PickerList");
    const Style item = manager.getComponentStyle("PickerListItem");
    const auto& strings = picker->getStrings();
    geo.rowCount = static_cast<int>(strings.size());
    const int itemPadV = item.getPaddingPixels(Style::TOP) + item.getPaddingPixels(Style::BOTTOM);
    const int itemPadH = item.getPaddingPixels(Style::LEFT) + item.getPaddingPixels(Style::RIGHT);
    geo.rowHeight = std::max(1, metrics::fontHeight(item) + itemPadV);
    geo.padding = list.getPaddingPixels(Style::TOP) + metrics::borderThickness(list);
    int widest = metrics::stringWidth(item, picker->getRenderingPrototype());
    for (const auto& s : strings) widest = std::max(widest, metrics::stringWidth(item, s));
    const int maxHeight = std::max(geo.rowHeight, screenHeight * 8 / 10 - 2 * geo.padding);
    geo.width = std::clamp(widest + itemPadH + 2 * geo.padding, 1, std::max(1, screenWidth));
    geo.visibleRows = std::clamp(maxHeight / geo.rowHeight, 1, std::max(1, geo.rowCount));
    geo.height = geo.visibleRows * geo.rowHeight + 2 * geo.padding;
    // Under the picker, its left edges in line, moved only as far as it takes to stay on the screen.
    geo.x = std::max(0, std::min(picker->getAbsoluteX(), screenWidth - geo.width));
    geo.y = std::max(0, std::min(picker->getAbsoluteY() + picker->getHeight(), screenHeight - geo.height));
    const int first = firstRow_ ? *firstRow_ : std::max(highlight_, 0) - geo.visibleRows / 2;
    geo.firstRow = std::clamp(first, 0, std::max(0, geo.rowCount - geo.visibleRows));
    return geo;
}

Chooser::Geometry Chooser::layout() const {
    auto& display = Display::getInstance();
    return layout(display.getDisplayWidth(), display.getDisplayHeight());
}

void Chooser::pointerPressed(int /*x*/, int /*y*/) {
    pressed_ = true;
}

void Chooser::pointerReleased(int x, int y) {
    if (!pressed_) return;
    pressed_ = false;
    auto picker = picker_.lock();
    if (!picker) return;
    const Geometry geo = layout();
    const int row = geo.rowAt(x, y);
    if (row >= 0) {
        choose(picker->getStrings()[static_cast<std::size_t>(row)]);
    } else if (!geo.contains(x, y)) {
        choose(std::nullopt);
    }
}

void Chooser::wheel(int notches) {
    const Geometry geo = layout();
    firstRow_ =
        std::clamp(geo.firstRow - notches * kWheelRows, 0, std::max(0, geo.rowCount - geo.visibleRows));
}

bool Chooser::keyPressed(const KeyEvent& event) {
    auto picker = picker_.lock();
    if (!picker) return false;
    const Geometry geo = layout();
    const int page = std::max(1, geo.visibleRows - 1);
    switch (event.key) {
        case Key::Up:
            highlight(highlight_ - 1);
            break;
        case Key::Down:
            highlight(highlight_ + 1);
            break;
        case Key::PageUp:
            highlight(highlight_ - page);
            break;
        case Key::PageDown:
            highlight(highlight_ + page);
            break;
        case Key::Home:
            highlight(0);
            break;
        case Key::End:
            highlight(geo.rowCount - 1);
            break;
        case Key::Escape:
            choose(std::nullopt);
            break;
        case Key::Enter:
            if (highlight_ >= 0 && highlight_ < geo.rowCount)
                choose(picker->getStrings()[static_cast<std::size_t>(highlight_)]);
            break;
        default:
            // Letters and digits arrive as text for the type-ahead.
            return false;
    }
    return true;
}

void Chooser::textEntered(const std::string& text) {
    const std::int64_t now = Display::getInstance().currentTimeMillis();
    const bool continued = !typed_.empty() && now - typedAt_ <= kTypeAheadMillis;
    typedAt_ = now;
    if (continued) {
        // A longer prefix may still name the highlighted entry, so the search starts there.
        typed_ += text;
        if (const int row = findEntry(typed_, std::max(highlight_, 0)); row >= 0) {
            highlight(row);
            return;
        }
        // One character over and over steps through the entries starting with it (and keeps doing so);
        // any other miss starts a new prefix with what was just typed.
        if (!repeats(typed_, text)) typed_ = text;
    } else {
        typed_ = text;
    }
    if (const int row = findEntry(text, std::max(highlight_, -1) + 1); row >= 0) highlight(row);
}

int Chooser::findEntry(const std::string& prefix, int start) const {
    auto picker = picker_.lock();
    if (!picker) return -1;
    const auto& strings = picker->getStrings();
    const int count = static_cast<int>(strings.size());
    for (int step = 0; step < count; ++step) {
        const int row = (start + step) % count;
        if (startsWith(strings[static_cast<std::size_t>(row)], prefix)) return row;
    }
    return -1;
}

void Chooser::highlight(int row) {
    const Geometry geo = layout();
    if (geo.rowCount == 0) return;
    highlight_ = std::clamp(row, 0, geo.rowCount - 1);
    // Scrolled only as far as it takes to bring the highlight into view.
    int first = geo.firstRow;
    if (highlight_ < first) first = highlight_;
    if (highlight_ >= first + geo.visibleRows) first = highlight_ - geo.visibleRows + 1;
    firstRow_ = first;
    if (auto picker = picker_.lock()) picker->repaint();
}

void Chooser::choose(const std::optional<std::string>& entry) {
    // The form drops this layer on closing and keeps it alive until the call into it returns.
    if (auto picker = picker_.lock()) picker->closeChooser(entry);
}

}  // namespace kit
