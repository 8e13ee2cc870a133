#pragma once

#include <QEventLoop>
#include <QTimer>
#include <QWidget>

namespace kalidon {

// The picture shown while the organ gets ready. Half a second after it is made its timer
// says so once; whoever made it then shows the organ and destroys the splash.
class SplashWindow : public QWidget
{
    Q_OBJECT

public:
    static constexpr int shownMs = 500;

    explicit SplashWindow(QWidget *parent = nullptr);

    // Shows it centred on the screen and returns once it is painted there (or after a short
    // wait where the display never says so), so the work after it cannot hold it back.
    void showAtOnce();

    static QImage Background();
    static QImage Logo();

    // Whether timeUp() has been told already.
    bool isTimeUp() const { return timeUp_; }

signals:
    void timeUp();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QTimer timer_{this};
    QImage background_;
    QEventLoop *paintedWake_ = nullptr;
    bool timeUp_ = false;
};

} // namespace kalidon
