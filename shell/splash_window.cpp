/*
 * Builds the splash from a painted background and child labels laid over it. The constructor
 * starts a one-shot timer, so the half second counts from construction and not from showing.
 * showAtOnce shows the window and blocks briefly in a local event loop that paintEvent quits
 * through paintedWake_. paintedWake_ is set only while that loop runs.
 */
#include "shell/splash_window.h"

#include "shell/kalidon_icon.h"
#include "shell/picture.h"

#include <QEventLoop>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>
#include <QStyle>
#include <QWindow>

namespace kalidon {

namespace {

constexpr QSize splashSize(340, 227);
constexpr QSize logoSize(112, 33);
// The keyboard runs from 176 to 214, inside the gold frame, which ends at 223 of the 227 rows.
constexpr int keyboardTop = 176;
constexpr int keyboardHeight = 38;
const QColor bandBlue(16, 48, 140);

} // namespace

QImage SplashWindow::Background()
{
    // Drawn as dense as the screen, so the splash is as sharp as its text.
    QImage image = DenseImage(splashSize, QImage::Format_RGB32);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(QPointF(0, 0), splashSize);
    QLinearGradient shade(all.topLeft(), all.bottomLeft());
    shade.setColorAt(0, cabinetRed.lighter(120));
    shade.setColorAt(0.55, cabinetRed);
    shade.setColorAt(1, cabinetDark);
    p.fillRect(all, shade);
    p.setPen(QPen(trimGold, 2));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(all.adjusted(4, 4, -4, -4), 10, 10);

    // A stretch of keyboard along the bottom: 21 white keys, the black ones over them.
    const int whiteCount = 21;
    const qreal left = 14, right = splashSize.width() - 14;
    // (340 - 28) / 21 gives about 14.86 pixels per white key.
    const qreal white = (right - left) / whiteCount;
    p.setPen(QPen(QColor(70, 60, 50), 1));
    p.setBrush(QColor(250, 247, 236));
    for (int i = 0; i < whiteCount; ++i)
        p.drawRect(QRectF(left + i * white, keyboardTop, white, keyboardHeight));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(18, 18, 18));
    for (int i = 1; i < whiteCount; ++i) {
        // No black key between E and F or between B and C.
        const int inOctave = i % 7;
        // Of the 20 edges between white keys, 3, 7, 10, 14 and 17 are skipped, leaving 15 black
        // keys. Each black key is centred on its edge, 0.6 of a white key wide and 0.6 of its
        // height.
        if (inOctave == 3 || inOctave == 0)
            continue;
        p.drawRect(QRectF(
                left + i * white - white * 0.3, keyboardTop, white * 0.6, keyboardHeight * 0.6));
    }
    p.setPen(QPen(trimGold, 1));
    // At a half pixel, the one-pixel line covers the row just above the keys exactly, where a
    // whole coordinate would smear it over two rows.
    p.drawLine(QPointF(left, keyboardTop - 0.5), QPointF(right, keyboardTop - 0.5));
    return image;
}

QImage SplashWindow::Logo()
{
    QImage image = DenseImage(logoSize, QImage::Format_ARGB32_Premultiplied);
    // The transparent fill lets the splash background show at the corners outside the rounded
    // rectangle.
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF all(QPointF(0, 0), logoSize);
    p.setPen(QPen(trimGold, 1.5));
    p.setBrush(QColor(30, 8, 12));
    p.drawRoundedRect(all.adjusted(1, 1, -1, -1), 8, 8);
    QFont f(QStringLiteral("DejaVu Serif"));
    f.setBold(true);
    f.setPixelSize(21);
    p.setFont(f);
    p.setPen(trimGold);
    p.drawText(all, Qt::AlignCenter, QStringLiteral("קלידון"));
    return image;
}

SplashWindow::SplashWindow(QWidget *parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint),
      background_(Background())
{
    setObjectName(QStringLiteral("Splash"));
    setWindowTitle(QStringLiteral("קלידון"));
    setFixedSize(splashSize);
    // Drawn from its own pictures, nothing of the window shows through.
    setAttribute(Qt::WA_OpaquePaintEvent);

    auto *icon = new QLabel(this);
    icon->setObjectName(QStringLiteral("icon"));
    icon->setPixmap(QPixmap::fromImage(DrawProgramIcon()));
    icon->setGeometry(18, 16, 32, 32);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(QPixmap::fromImage(Logo()));
    // 340 - 18 - 112 puts the logo at x = 210, matching the icon's 18-pixel margin on the left.
    logo->setGeometry(
            splashSize.width() - 18 - logoSize.width(), 16, logoSize.width(), logoSize.height());

    auto *product = new QLabel(QStringLiteral("קלידון - זה הקול בשבילך"), this);
    product->setObjectName(QStringLiteral("productLine"));
    product->setAlignment(Qt::AlignCenter);
    // The label fills its own rectangle with the palette's Window colour, so the blue band spans
    // the full width for its 42 rows (74 to 116).
    product->setAutoFillBackground(true);
    QPalette bandColours = product->palette();
    bandColours.setColor(QPalette::Window, bandBlue);
    bandColours.setColor(QPalette::WindowText, Qt::white);
    product->setPalette(bandColours);
    QFont big = product->font();
    big.setBold(true);
    big.setPixelSize(20);
    product->setFont(big);
    product->setGeometry(0, 74, splashSize.width(), 42);

    auto *version = new QLabel(QStringLiteral("גירסה 4.0"), this);
    version->setObjectName(QStringLiteral("versionLabel"));
    version->setAlignment(Qt::AlignCenter);
    QPalette gold = version->palette();
    gold.setColor(QPalette::WindowText, trimGold);
    version->setPalette(gold);
    QFont small = version->font();
    small.setBold(true);
    small.setPixelSize(14);
    version->setFont(small);
    version->setGeometry(0, 128, splashSize.width(), 24);

    timer_.setObjectName(QStringLiteral("Timer1"));
    timer_.setSingleShot(true);
    timer_.setInterval(shownMs);
    // timeUp_ is set before the signal, so a handler that calls isTimeUp() already sees true.
    connect(&timer_, &QTimer::timeout, this, [this] {
        timeUp_ = true;
        emit timeUp();
    });
    timer_.start();
}

void SplashWindow::showAtOnce()
{
    // With no primary screen, the window keeps its current position.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(QStyle::alignedRect(
                Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry())
                        .topLeft());
    show();
    QEventLoop loop;
    // The paint event only comes once the loop below runs, so setting the pointer after show() is
    // early enough.
    paintedWake_ = &loop;
    // This caps the wait at 200 ms where no paint event arrives. Because the loop is the timer's
    // context, the timer goes with the loop.
    QTimer::singleShot(200, &loop, &QEventLoop::quit);
    // Clicks and keys stay queued, so no handler runs during the wait.
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    // This is cleared before the loop goes out of scope, so a later paint never touches it.
    paintedWake_ = nullptr;
    // Lets the painted picture go out to the display before the caller gets busy.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

void SplashWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(0, 0, background_);
    // Queued, so the picture is flushed to the display before the wait ends.
    if (paintedWake_)
        QMetaObject::invokeMethod(paintedWake_, &QEventLoop::quit, Qt::QueuedConnection);
}

} // namespace kalidon
