#pragma once
#include <memory>
#include <string>

#include "kit/ui/Events.h"
#include "kit/ui/Label.h"
#include "kit/ui/ListenerList.h"

namespace kit {

/// A label that can be pressed: a press and a release inside it call the action listeners.
class Button : public Label {
public:
    Button();
    explicit Button(const std::string& text, const std::string& uiid = "Button");
    explicit Button(std::shared_ptr<Image> icon, const std::string& uiid = "Button");

    std::string getComponentType() const override { return "Button"; }

    void addActionListener(std::shared_ptr<ActionListener> listener);
    void removeActionListener(const std::shared_ptr<ActionListener>& listener);
    /// Calls the action listeners in the order added, as a completed press does.
    virtual void released();
    /// Presses the button as a pointer would: released() unless it is disabled.
    void pressed() {
        if (isEnabled()) released();
    }

    bool isPressedState() const override { return pressedDown_; }

    void pointerPressed(int x, int y, int clicks) override;
    void pointerReleased(int x, int y) override;
    void pressCancelled() override;
    /// Space and Enter press the focused button.
    bool keyPressed(const KeyEvent& event) override;

protected:
    void fireActionEvent(int x = -1, int y = -1);

private:
    ListenerList<ActionListener> actionListeners_;
    bool pressedDown_ = false;
};

}  // namespace kit
