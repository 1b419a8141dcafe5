#pragma once
#include <memory>
#include <string>

#include "kit/ui/Component.h"

namespace kit {

class Image;

/// One line of text, an icon, or both side by side.
class Label : public Component {
public:
    Label();
    explicit Label(const std::string& text, const std::string& uiid = "Label");
    explicit Label(std::shared_ptr<Image> icon, const std::string& uiid = "Label");

    std::string getComponentType() const override { return "Label"; }
    std::string getDisplayText() const override { return text_; }

    const std::string& getText() const { return text_; }
    virtual void setText(const std::string& text);
    const std::shared_ptr<Image>& getIcon() const { return icon_; }
    void setIcon(std::shared_ptr<Image> icon);
    /// Where the text sits relative to the icon: LEFT, RIGHT (the default), TOP or BOTTOM.
    /// Throws std::invalid_argument for any other value.
    int getTextPosition() const { return textPosition_; }
    void setTextPosition(int position);
    /// Pixels between icon and text.
    int getGap() const { return gap_; }
    void setGap(int gap);

protected:
    Dimension calcPreferredSize() override;
    /// The text the size is measured by; the shown text unless a subclass knows better.
    virtual std::string measuredText() const { return text_; }

private:
    std::string text_;
    std::shared_ptr<Image> icon_;
    int textPosition_ = RIGHT;
    int gap_ = 2;
};

}  // namespace kit
