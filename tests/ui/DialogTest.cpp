// A modal dialog over a form: shown again while it is shown, and over a screen that changes size.
#include <gtest/gtest.h>

#include <optional>

#include "kit/platform/Display.h"
#include "kit/ui/BorderLayout.h"
#include "kit/ui/Button.h"
#include "kit/ui/Dialog.h"
#include "kit/ui/Form.h"
#include "tests/ui/UiTestSupport.h"

using namespace kit;

namespace {

// A form whose one child takes the whole content pane, with a message dialog opened over it.
class DialogOverAForm : public ::testing::Test {
protected:
    void SetUp() override {
        port.runOnEdtAndWait([&] {
            form = std::make_shared<Form>("Main", std::make_shared<BorderLayout>());
            content = uitest::fixed(10, 10);
            form->addComponent(BorderLayout::CENTER, content);
            form->show();
        });
        port.post([answer = answer] { *answer = Dialog::show("Only numbers", "Please", "Ok"); });
        port.waitForIdle();
        dialog = port.getCurrentDialog();
        ASSERT_NE(dialog, nullptr);
    }

    std::shared_ptr<Form> current() {
        return port.callOnEdt([] { return Display::getInstance().getCurrent(); });
    }

    HeadlessPort port;
    std::shared_ptr<Form> form;
    std::shared_ptr<Component> content;
    std::shared_ptr<Dialog> dialog;
    std::shared_ptr<std::optional<bool>> answer = std::make_shared<std::optional<bool>>();
};

// As the application does when it comes back from the background with the dialog it kept.
TEST_F(DialogOverAForm, ShowingTheShownDialogAgainNeitherNestsNorLosesTheFormBeneath) {
    for (int again = 0; again < 3; ++again) {
        bool returned = false;
        port.runOnEdtAndWait([&] {
            dialog->show();
            returned = true;
        });
        EXPECT_TRUE(returned) << again;
        EXPECT_EQ(current(), dialog) << again;
        EXPECT_EQ(port.callOnEdt([&] { return dialog->getPreviousForm(); }), form) << again;
        EXPECT_FALSE(answer->has_value()) << again;
    }
    port.pressDialogButton("Ok");
    EXPECT_EQ(*answer, std::optional<bool>(true));
    EXPECT_EQ(current(), form);
    EXPECT_EQ(port.getCurrentDialog(), nullptr);
}

TEST_F(DialogOverAForm, AResizeLaysOutTheFormBeneathToo) {
    port.setScreenSize(600, 300);
    EXPECT_EQ(port.callOnEdt([&] { return uitest::boundsOf(*form); }), (uitest::Rect{0, 0, 600, 300}));
    EXPECT_EQ(port.callOnEdt([&] { return content->getWidth(); }),
              port.callOnEdt([&] { return form->getContentPane()->getWidth(); }));
    const auto shown = port.callOnEdt([&] { return uitest::boundsOf(*dialog); });
    EXPECT_GE(shown.x, 0);
    EXPECT_LE(shown.x + shown.w, 600);
    EXPECT_LE(shown.y + shown.h, 300);
    port.pressDialogButton("Ok");
    EXPECT_EQ(port.callOnEdt([&] { return uitest::boundsOf(*form); }), (uitest::Rect{0, 0, 600, 300}));
}

// The text of a message keeps all its lines above the buttons at every width, for a dialog shown
// anew after the screen changed and for one kept open while it changes.
TEST_F(DialogOverAForm, TheTextWrapsAtTheWidthTheDialogGets) {
    const std::string text = "Please enter a valid numeric value in the channel field";
    auto fits = [&](const std::string& when) {
        auto body = port.findByText(text);
        port.runOnEdtAndWait([&] {
            auto current = std::dynamic_pointer_cast<Dialog>(Display::getInstance().getCurrent());
            EXPECT_NE(body, nullptr) << when;
            EXPECT_NE(current, nullptr) << when;
            if (!body || !current) return;
            const auto ok = current->getButtons().front();
            EXPECT_GE(body->getHeight(), body->getPreferredSizeWithin(body->getWidth()).getHeight()) << when;
            EXPECT_LE(body->getAbsoluteY() + body->getHeight(), ok->getAbsoluteY()) << when;
            EXPECT_LE(current->getY() + current->getHeight(), port.getHeight()) << when;
        });
    };
    port.pressDialogButton("Ok");
    for (const int width : {520, 430, 240, 520}) {
        port.setScreenSize(width, 480);
        port.post([text] { Dialog::show("Only numeric values", text, "Ok"); });
        port.waitForIdle();
        fits("shown at " + std::to_string(width));
        for (const int then : {200, 520, 260}) {
            port.setScreenSize(then, 480);
            fits("shown at " + std::to_string(width) + ", then " + std::to_string(then));
        }
        port.pressDialogButton("Ok");
    }
}

}  // namespace
