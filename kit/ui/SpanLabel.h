#pragma once
#include <string>
#include <vector>

#include "kit/ui/Component.h"

namespace kit {

/// Text over as many lines as its width needs, broken between words (a word wider than the line is
/// broken between characters) and at line breaks in the text.
class SpanLabel : public Component {
public:
    SpanLabel();
    explicit SpanLabel(const std::string& text, const std::string& uiid = "SpanLabel");

    std::string getComponentType() const override { return "SpanLabel"; }
    std::string getDisplayText() const override { return text_; }

    const std::string& getText() const { return text_; }
    void setText(const std::string& text);

    /// The lines as wrapped for the current width (for the display's width before the first layout).
    std::vector<std::string> getLines();
    bool isWidthDependent() const override { return true; }

protected:
    Dimension calcPreferredSize() override;
    Dimension calcPreferredSizeWithin(int width) override;
    /// As narrow as the widest word.
    int calcMinimumWidth() override;

private:
    int wrapWidth();
    /// Size of the text wrapped to lineWidth, plus padding and border.
    Dimension sizeWrappedTo(int lineWidth);

    std::string text_;
};

}  // namespace kit
