#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kalidon {

// Tells the user something went wrong, over the given window. Windows take one of these
// so that tests see the message instead of waiting on a modal box.
using ShowMessage = std::function<void(QWidget *owner, const QString &text)>;

// The real one: a modal box with an OK button, titled with the program's name.
void ShowMessageBox(QWidget *owner, const QString &text);

// The same box, but returning at once: nothing waits for the OK, and the box goes with
// its owner.
void ShowNoticeBox(QWidget *owner, const QString &text);

} // namespace kalidon
