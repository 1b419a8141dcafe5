#include "kit/ui/SpanLabel.h"

#include <algorithm>

#include "kit/platform/Display.h"
#include "kit/ui/EdtAssert.h"
#include "kit/ui/Metrics.h"
#include "kit/ui/Utf8.h"

namespace kit {

namespace {

// Greedy wrapping: words go on the line while they fit; a word that fits no line is cut where it
// overflows (on a character boundary).
std::vector<std::string> wrap(const std::string& text, int width, const Style& style) {
    // Splits on '\n' into paragraphs and each paragraph on single spaces into words. Every
    // paragraph yields at least one line, even an empty one.
    std::vector<std::string> lines;
    auto fits = [&](const std::string& s) { return metrics::stringWidth(style, s) <= width; };
    std::size_t start = 0;
    // Example: "a\n" gives the lines "a" and "", because the text after the last newline is read
    // as one more, empty paragraph.
    while (start <= text.size()) {
        std::size_t end = text.find('\n', start);
        std::string paragraph = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        std::string line;
        std::size_t pos = 0;
        while (pos < paragraph.size()) {
            // Two spaces in a row give an empty word. When it fits, that word adds a space to the
            // line.
            std::size_t wordEnd = paragraph.find(' ', pos);
            if (wordEnd == std::string::npos) wordEnd = paragraph.size();
            std::string word = paragraph.substr(pos, wordEnd - pos);
            std::string candidate = line.empty() ? word : line + " " + word;
            if (fits(candidate)) {
                line = candidate;
            } else {
                // The word does not fit after the current line, so that line is finished and the
                // word starts a new one.
                if (!line.empty()) lines.push_back(line);
                line.clear();
                while (!word.empty() && !fits(word)) {
                    // At least one character per line, however narrow.
                    std::size_t cut = utf8::next(word, 0);
                    // Grows the cut one UTF-8 character at a time while the prefix still fits.
                    // Example: width 25, each character 10 wide, "abcdef" gives "ab" and "cd", and
                    // "ef" stays to start the next line.
                    while (cut < word.size()) {
                        const std::size_t more = utf8::next(word, cut);
                        if (!fits(word.substr(0, more))) break;
                        cut = more;
                    }
                    lines.push_back(word.substr(0, cut));
                    word.erase(0, cut);
                }
                // What is left of a cut word begins the new line, where later words may join it.
                line = word;
            }
            // Steps past the space. At the paragraph end, wordEnd is the paragraph size, so pos
            // goes past the end and the loop stops.
            pos = wordEnd + 1;
        }
        // The last line of the paragraph is kept even when empty, so blank lines take their
        // height.
        lines.push_back(line);
        if (end == std::string::npos) break;
        start = end + 1;
    }
    return lines;
}

}  // namespace

SpanLabel::SpanLabel() : SpanLabel(std::string()) {}

SpanLabel::SpanLabel(const std::string& text, const std::string& uiid) : Component(uiid), text_(text) {}

void SpanLabel::setText(const std::string& text) {
    KIT_ASSERT_EDT();
    if (text == text_) return;
    text_ = text;
    invalidatePreferredSize();
}

int SpanLabel::wrapWidth() {
    // Before the first layout the width is 0, so lines wrap to the display width.
    int outer = getWidth() > 0 ? getWidth() : Display::getInstance().getDisplayWidth();
    // Clamped to at least 1 pixel so that wrap always gets a positive width.
    return std::max(1, outer - getInsetPx(LEFT) - getInsetPx(RIGHT));
}

std::vector<std::string> SpanLabel::getLines() {
    // Empty text has no lines at all, whereas wrap would give one empty line.
    if (text_.empty()) return {};
    return wrap(text_, wrapWidth(), getStyle());
}

Dimension SpanLabel::sizeWrappedTo(int lineWidth) {
    Style& style = getStyle();
    int width = 0;
    auto lines = text_.empty() ? std::vector<std::string>() : wrap(text_, lineWidth, style);
    for (const auto& line : lines) width = std::max(width, metrics::stringWidth(style, line));
    // Height is line count times font height. Example: 3 lines of a 12-pixel font give 36 before
    // the insets.
    int height = static_cast<int>(lines.size()) * metrics::fontHeight(style);
    return Dimension(width + getInsetPx(LEFT) + getInsetPx(RIGHT), height + getInsetPx(TOP) + getInsetPx(BOTTOM));
}

Dimension SpanLabel::calcPreferredSize() {
    return sizeWrappedTo(wrapWidth());
}

Dimension SpanLabel::calcPreferredSizeWithin(int width) {
    // width is the outer width; the insets come off before wrapping, clamped to 1 pixel.
    return sizeWrappedTo(std::max(1, width - getInsetPx(LEFT) - getInsetPx(RIGHT)));
}

int SpanLabel::calcMinimumWidth() {
    Style& style = getStyle();
    int widest = 0;
    std::size_t start = 0;
    while (start < text_.size()) {
        // The minimum is the widest single word between spaces and newlines. Example: "hello
        // world", with the words 30 and 35 wide, gives 35 plus the insets.
        std::size_t end = text_.find_first_of(" \n", start);
        if (end == std::string::npos) end = text_.size();
        widest = std::max(widest, metrics::stringWidth(style, text_.substr(start, end - start)));
        start = end + 1;
    }
    return widest + getInsetPx(LEFT) + getInsetPx(RIGHT);
}

}  // namespace kit
