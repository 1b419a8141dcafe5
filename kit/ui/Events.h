#pragma once
#include <functional>
#include <memory>

namespace kit {

class Component;

/// What an action listener is told: the component that fired and, for pointer input, where.
class ActionEvent {
public:
    explicit ActionEvent(Component* source, int x = -1, int y = -1) : source_(source), x_(x), y_(y) {}
    Component* getSource() const { return source_; }
    int getX() const { return x_; }
    int getY() const { return y_; }
    void consume() { consumed_ = true; }
    bool isConsumed() const { return consumed_; }

private:
    Component* source_;
    int x_;
    int y_;
    bool consumed_ = false;
};

/// A button press, a picker's chooser closing, the end of a text field's editing, a rotation.
class ActionListener {
public:
    virtual ~ActionListener() = default;
    virtual void actionPerformed(ActionEvent& event) = 0;
};

/// A change of the data behind a component, such as a text field's text.
class DataChangedListener {
public:
    static constexpr int ADDED = 1;
    static constexpr int REMOVED = 2;
    static constexpr int CHANGED = 3;

    virtual ~DataChangedListener() = default;
    virtual void dataChanged(int type, int index) = 0;
};

/// A change of the selected index, such as the page of a Tabs.
class SelectionListener {
public:
    virtual ~SelectionListener() = default;
    virtual void selectionChanged(int oldSelected, int newSelected) = 0;
};

/// Listener objects made from functions, for code that needs no listener class of its own.
std::shared_ptr<ActionListener> makeActionListener(std::function<void(ActionEvent&)> fn);
std::shared_ptr<DataChangedListener> makeDataChangedListener(std::function<void(int, int)> fn);
std::shared_ptr<SelectionListener> makeSelectionListener(std::function<void(int, int)> fn);

}  // namespace kit
