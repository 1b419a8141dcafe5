#pragma once
#include <memory>
#include <string>
#include <vector>

#include "kit/ui/Form.h"

namespace kit {

class Button;
class SpanLabel;

/// A modal form over the current one. While it is open it is the current form (Display::getCurrent)
/// and the EDT keeps serving input events and serial calls inside it, from the same queues.
class Dialog : public Form {
public:
    Dialog();
    explicit Dialog(const std::string& title);

    std::string getComponentType() const override { return "Dialog"; }

    /// Shows a message with an OK button and, when cancelText is not empty, a cancel button; returns
    /// after one of them is pressed: true for OK. Runs on the EDT.
    static bool show(const std::string& title, const std::string& text, const std::string& okText,
                     const std::string& cancelText = {});
    /// As above; a null cancelText means no cancel button.
    static bool show(const std::string& title, const std::string& text, const std::string& okText,
                     const char* cancelText) {
        return show(title, text, okText, std::string(cancelText != nullptr ? cancelText : ""));
    }

    /// Makes the dialog current, its default (first) button focused, and serves events until
    /// dispose() is called; then the form that was current before comes back. Throws
    /// std::logic_error when no event loop runs. Called again while the dialog is already shown, it
    /// only brings the dialog back to the front and returns at once: the first call still waits.
    void showModal();
    /// Ends showModal (the dialog closes at the end of the current event).
    void dispose();
    bool isDisposed() const { return disposed_; }

    /// The body text of a message dialog, and its buttons in order.
    std::string getBodyText() const;
    const std::vector<std::shared_ptr<Button>>& getButtons() const { return buttons_; }
    void show() override { showModal(); }
    /// The form that was current when the dialog opened (shown dimmed under it), or null.
    std::shared_ptr<Form> getPreviousForm() const { return previous_.lock(); }
    std::shared_ptr<Form> getFormBeneath() const override { return getPreviousForm(); }

    /// Wide enough that the dialog gets its narrowest width between the margins, and as high as the
    /// dialog is at that width plus the margins.
    Dimension getMinimumScreenSize() override;

protected:
    void placeOnScreen(int screenWidth, int screenHeight) override;
    /// Enter presses the first (default) button, Escape the last (cancel) one; with a single button
    /// both press it.
    bool unusedKey(const KeyEvent& event) override;

private:
    /// The dialog's width on a screen screenWidth wide and its height at that width, unclipped.
    Dimension sizeOn(int screenWidth);

    std::shared_ptr<SpanLabel> body_;
    std::vector<std::shared_ptr<Button>> buttons_;
    bool disposed_ = false;
    // True while showModal waits for the dialog to be answered.
    bool waiting_ = false;
    bool accepted_ = false;
    std::weak_ptr<Form> previous_;
};

}  // namespace kit
