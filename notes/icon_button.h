#pragma once

#include <QAbstractButton>
#include <QPixmap>

namespace kalidon {

// A picture that acts on a click, like the board's lock, unlock and clear icons. Without
// its picture it shows a small caption, so the board stays usable.
class IconButton : public QAbstractButton
{
    Q_OBJECT

public:
    IconButton(const QPixmap &picture, const QString &fallbackCaption, QWidget *parent = nullptr);

    const QPixmap &picture() const { return picture_; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    QPixmap picture_;
    bool hovered_ = false;
};

} // namespace kalidon
