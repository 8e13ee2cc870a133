#pragma once

#include <QLabel>
#include <QWidget>

namespace kalidon {

// The level meter: a gradient bar whose width shows the last key.
class MeterBar : public QWidget
{
    Q_OBJECT

public:
    explicit MeterBar(QWidget *parent);
    void setTwips(double widthTwips, int heightTwips);

    double widthTwips() const { return widthTwips_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    double widthTwips_ = 0;
};

// A speaker drawn in the panel; a click mutes, a pointer resting on it silences.
class MuteIcon : public QWidget
{
    Q_OBJECT

public:
    explicit MuteIcon(QWidget *parent);

signals:
    void clicked();
    void pointerMoved();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
};

// The red stroke across the speaker while muted; clicks fall through to the icon.
class StrikeLine : public QWidget
{
    Q_OBJECT

public:
    explicit StrikeLine(QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A preset's number over its button, drawn pixel by pixel: at five pixels high a smoothed
// face turns to mist. A dark rim keeps it readable on whatever skin lies beneath.
class PresetNumber : public QLabel
{
    Q_OBJECT

public:
    PresetNumber(int number, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A small round indicator light.
class Lamp : public QWidget
{
    Q_OBJECT

public:
    explicit Lamp(QWidget *parent);
    void setColour(const QColor &colour);

    QColor colour() const { return colour_; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QColor colour_;
};

} // namespace kalidon

namespace kalidon {

// A label that tells when the pointer passes over it and when it is clicked.
class HoverLabel : public QLabel
{
    Q_OBJECT

public:
    explicit HoverLabel(QWidget *parent) : QLabel(parent) { setMouseTracking(true); }

signals:
    void hovered();
    void clicked();

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
};

} // namespace kalidon
