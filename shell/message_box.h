#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace kalidon {

// Tells the user something went wrong, over the given window. Windows take one of these
// so that tests see the message instead of waiting on a modal box.
using ShowMessage = std::function<void(QWidget *owner, const QString &text)>;

// Asks the user a yes-or-no question over the given window; true for yes.
using AskYesNo = std::function<bool(QWidget *owner, const QString &question)>;

// The real one: a modal box with an OK button, titled with the program's name.
void ShowMessageBox(QWidget *owner, const QString &text);

// The same box, but returning at once: nothing waits for the OK, and the box goes with
// its owner.
void ShowNoticeBox(QWidget *owner, const QString &text);

// A modal question box with "כן" and "לא"; Enter answers yes, Escape no.
bool AskYesNoBox(QWidget *owner, const QString &question);

} // namespace kalidon
