#pragma once

#include "notes/play_me_colour.h"
#include "organ/organ.h"

#include <QWidget>

namespace kalidon {

// A key played instead of the one waited for, for a moment.
inline const QColor wrongKeyColour(235, 40, 40);

// One organ key as drawn on the window; the organ model says whether it is down and lit.
class OrganKey : public QWidget
{
    Q_OBJECT

public:
    OrganKey(int index, const Organ &organ, QWidget *parent);

    int index() const { return index_; }

    bool isBlack() const { return black_; }

    bool isDown() const;

signals:
    void pointerDown(int index, Qt::MouseButton button);
    // Positions are global: while the button is held, the pointer may be over another key.
    void pointerUp(int index, QPoint globalPos, Qt::MouseButton button);
    void pointerMove(int index, QPoint globalPos, Qt::MouseButtons buttons);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;

private:
    void paintWhite(QPainter &p, bool down, QColor face);
    void paintBlack(QPainter &p, bool down, KeyGuide guide);

    int index_;
    bool black_;
    QString caption_;
    const Organ &organ_;
};

} // namespace kalidon
