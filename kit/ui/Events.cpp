/*
 * Turns plain functions into listener objects: each adapter class keeps one std::function and
 * forwards its single virtual callback to it unchanged, and the make functions return the adapter
 * as a shared_ptr to the listener interface, the form in which listeners are handed around.
 */
#include "kit/ui/Events.h"

namespace kit {

namespace {

class FunctionActionListener : public ActionListener {
public:
    explicit FunctionActionListener(std::function<void(ActionEvent&)> fn) : fn_(std::move(fn)) {}
    // The event is passed by reference, so a consume() called inside fn is seen by the code that
    // fired it.
    void actionPerformed(ActionEvent& event) override { fn_(event); }

private:
    std::function<void(ActionEvent&)> fn_;
};

class FunctionDataChangedListener : public DataChangedListener {
public:
    explicit FunctionDataChangedListener(std::function<void(int, int)> fn) : fn_(std::move(fn)) {}
    void dataChanged(int type, int index) override { fn_(type, index); }

private:
    std::function<void(int, int)> fn_;
};

class FunctionSelectionListener : public SelectionListener {
public:
    explicit FunctionSelectionListener(std::function<void(int, int)> fn) : fn_(std::move(fn)) {}
    // The old index comes first, then the new one, in the same order the caller gave them.
    void selectionChanged(int oldSelected, int newSelected) override { fn_(oldSelected, newSelected); }

private:
    std::function<void(int, int)> fn_;
};

}  // namespace

std::shared_ptr<ActionListener> makeActionListener(std::function<void(ActionEvent&)> fn) {
    return std::make_shared<FunctionActionListener>(std::move(fn));
}

std::shared_ptr<DataChangedListener> makeDataChangedListener(std::function<void(int, int)> fn) {
    return std::make_shared<FunctionDataChangedListener>(std::move(fn));
}

std::shared_ptr<SelectionListener> makeSelectionListener(std::function<void(int, int)> fn) {
    return std::make_shared<FunctionSelectionListener>(std::move(fn));
}

}  // namespace kit
