#include "shell/window_drag.h"

#include <QWidget>
#include <QWindow>

namespace kalidon {

WindowDrag::WindowDrag(QWidget &window) : window_(window) { }

void WindowDrag::press(QPoint pos)
{
    if (!grab_) {
        grab_ = pos;
        systemAsked_ = false;
    }
    window_.setCursor(Qt::SizeAllCursor);
}

void WindowDrag::moveTo(QPoint pos)
{
    if (!grab_)
        return;
    // Asked on the first move, not on the press: a click stays a click.
    if (!systemAsked_) {
        systemAsked_ = true;
        QWindow *handle = window_.windowHandle();
        if (handle && handle->startSystemMove()) {
            // The window system has the pointer now and this window sees no release.
            release();
            return;
        }
    }
    window_.move(window_.pos() + (pos - *grab_));
}

void WindowDrag::release()
{
    grab_.reset();
    window_.unsetCursor();
}

} // namespace kalidon
