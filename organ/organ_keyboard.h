#pragma once

#include <QObject>
#include <QSet>

class QKeyEvent;
class QWidget;

namespace kalidon {

class PlayingRules;

// The computer keyboard of the whole program: every key event for the organ window, and the
// keys that sound notes from the program's other windows, go to the playing rules. It
// watches the whole application, as the organ must hear its keys before any control does.
class OrganKeyboard : public QObject
{
    Q_OBJECT

public:
    // organ: the window whose keys all play; playing: where the strokes go.
    OrganKeyboard(QWidget &organ, PlayingRules &playing);
    ~OrganKeyboard() override;

    // Every key held is let go: the window it was pressed in lost the keyboard, so its
    // key-up never comes.
    void releaseHeldKeys();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool play(QKeyEvent *event);
    // Whether a key event for another of the program's windows plays the organ.
    bool playsFromWindow(const QWidget *target, const QKeyEvent &event) const;

    QWidget &organ_;
    PlayingRules &playing_;
    bool useScanCodes_ = false;
    // Keys pressed in another of the program's windows that play the organ, until released.
    QSet<int> heldElsewhere_;
};

} // namespace kalidon
