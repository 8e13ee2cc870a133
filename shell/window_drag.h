#pragma once

#include <QPoint>

#include <optional>

class QWidget;

namespace kalidon {

// Moves a frameless window by its picture. The window system moves it where it offers to
// (Wayland lets no program place its own windows, and a window manager keeps its rules);
// where that is refused, as on a bare X server, the window follows the pointer itself.
class WindowDrag
{
public:
    explicit WindowDrag(QWidget &window);

    // The picture was pressed at pos (window coordinates).
    void press(QPoint pos);
    // The pointer moved to pos while pressed.
    void moveTo(QPoint pos);
    void release();

    bool active() const { return grab_.has_value(); }

private:
    QWidget &window_;
    std::optional<QPoint> grab_;
    bool systemAsked_ = false;
};

} // namespace kalidon
