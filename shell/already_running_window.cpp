/*
 * Builds the small fixed dialog shown when a second start finds Kalidon running. It has two bold
 * navy lines, one saying it runs and one saying where to find it, a picture, and an OK button. The
 * picture is either a painted corner of a screen with the tray icon ringed and pointed at, or the
 * plain program icon. Children sit at fixed pixel positions inside a fixed size; the window is
 * then grown to fit its text and centred on the primary screen.
 */
#include "shell/already_running_window.h"

#include "common/twips.h"
#include "shell/grow_to_fit.h"
#include "shell/kalidon_icon.h"

#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

#include <cmath>

namespace kalidon {

namespace {

const QColor navy(0, 0, 128);
// TrayCornerPicture paints at this size, and the constructor centres the picture by it.
constexpr QSize pictureSize(152, 63);

// The label spans the parent's full width, so the parent's size must be set first; the constructor
// sets it before any label.
QLabel *navyLabel(QWidget *parent, const char *name, const QString &text, int top)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, navy);
    label->setPalette(palette);
    QFont f = label->font();
    f.setBold(true);
    label->setFont(f);
    label->setAlignment(Qt::AlignCenter);
    label->setGeometry(0, top, parent->width(), 20);
    return label;
}

} // namespace

// Everything is measured from the image's edges. At 152×63 the task bar is rows 41–62, and the
// tray is x 76–149, y 45–58.
QImage AlreadyRunningWindow::TrayCornerPicture()
{
    QImage image(pictureSize, QImage::Format_RGB32);
    QPainter p(&image);
    const int w = pictureSize.width(), h = pictureSize.height();
    // The desktop above the task bar.
    QLinearGradient sky(0, 0, 0, h);
    sky.setColorAt(0, QColor(58, 110, 165));
    sky.setColorAt(1, QColor(120, 160, 205));
    p.fillRect(image.rect(), sky);
    const QRect bar(0, h - 22, w, 22);
    p.fillRect(bar, QColor(212, 208, 200));
    p.setPen(Qt::white);
    p.drawLine(bar.topLeft(), bar.topRight());
    // The notification area at the bar's right end: two icons of others, ours, the clock.
    const QRect tray(w - 76, bar.top() + 4, 74, 14);
    // Grey on the top and left and white on the bottom and right make the tray look sunk into the
    // bar.
    p.setPen(QColor(128, 128, 128));
    p.drawLine(tray.topLeft(), tray.topRight());
    p.drawLine(tray.topLeft(), tray.bottomLeft());
    p.setPen(Qt::white);
    p.drawLine(tray.bottomLeft(), tray.bottomRight());
    p.drawLine(tray.topRight(), tray.bottomRight());
    // Turned on only after the border, so its one-pixel lines stay sharp.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(40, 140, 60));
    p.drawEllipse(QRect(tray.left() + 3, tray.top() + 2, 10, 10));
    p.setBrush(QColor(230, 180, 30));
    p.drawRect(QRect(tray.left() + 16, tray.top() + 3, 9, 8));
    // Our icon sits at x 105–116, y 46–57, right of the two others and left of the clock.
    const QRect ours(tray.left() + 29, tray.top() + 1, 12, 12);
    p.drawImage(ours,
            DrawProgramIcon().scaled(12, 12, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
    QFont clockFont(QStringLiteral("DejaVu Sans"));
    clockFont.setPixelSize(8);
    p.setFont(clockFont);
    p.setPen(Qt::black);
    p.drawText(
            QRect(tray.left() + 44, tray.top(), 30, 14), Qt::AlignCenter, QStringLiteral("12:00"));
    // A red ring round our icon and an arrow down to it.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(220, 20, 20), 2));
    // The ring reaches 3.5 pixels beyond the icon; the arrow's tip, 4 above the icon's top, stops
    // at it.
    p.drawEllipse(QRectF(ours).adjusted(-3.5, -3.5, 3.5, 3.5));
    const QPointF tip(ours.center().x() + 0.5, ours.top() - 4);
    const QPointF tail(tip.x() - 26, 10);
    p.drawLine(tail, tip);
    QPainterPath head;
    // along is the arrow's unit direction and across is its normal; the head is a triangle 8
    // pixels back from the tip and 4 to each side.
    const QPointF along = (tip - tail) / std::hypot(tip.x() - tail.x(), tip.y() - tail.y());
    const QPointF across(-along.y(), along.x());
    head.moveTo(tip);
    head.lineTo(tip - along * 8 + across * 4);
    head.lineTo(tip - along * 8 - across * 4);
    head.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(220, 20, 20));
    p.drawPath(head);
    return image;
}

// A tool window with only a title hint, so the title bar has no close, minimise or maximise
// buttons.
AlreadyRunningWindow::AlreadyRunningWindow(Where where, QWidget *parent)
    : QDialog(parent,
            Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                    | Qt::MSWindowsFixedSizeDialogHint)
{
    setObjectName(QStringLiteral("FrmAlreadyOpened"));
    setWindowTitle(QStringLiteral("קלידון"));
    setFixedSize(px(3600), px(2550));
    setModal(true);

    navyLabel(this, "runningLabel", QStringLiteral("התוכנה קלידון - כבר פועלת במחשבך"), 10);
    // Without a notification area there is no icon to point at.
    const QString whereText = where == Where::TrayIcon
            ? QStringLiteral("לחץ על הצלמית בצד ימין למטה במסך")
            : where == Where::BroughtToFront
            ? QStringLiteral("חלון הקלידון הפתוח הובא לקדמת המסך")
            : QStringLiteral("חלון הקלידון פתוח במסך או בשורת המשימות");
    navyLabel(this, "whereLabel", whereText, 32);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("trayPicture"));
    // Centred across, its top at 58, below the two labels (tops 10 and 32, 20 high); the plain
    // icon sits at 62 instead.
    if (where == Where::TrayIcon) {
        picture->setPixmap(QPixmap::fromImage(TrayCornerPicture()));
        picture->setGeometry(
                (width() - pictureSize.width()) / 2, 58, pictureSize.width(), pictureSize.height());
    } else {
        constexpr int side = 56;
        picture->setPixmap(QPixmap::fromImage(DrawProgramIcon().scaled(
                side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
        picture->setGeometry((width() - side) / 2, 62, side, side);
    }

    ok_ = new QPushButton(QStringLiteral("&אישור"), this);
    ok_->setObjectName(QStringLiteral("Command1"));
    // Centred across, 36 pixels above the bottom edge, and the default button, so Enter closes the
    // window.
    ok_->setGeometry((width() - 90) / 2, height() - 36, 90, 26);
    ok_->setDefault(true);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
    GrowToFitText(*this);

    // Centred in the primary screen's available area; with no primary screen the window stays
    // where the system puts it.
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        move(QStyle::alignedRect(
                Qt::LeftToRight, Qt::AlignCenter, size(), screen->availableGeometry())
                        .topLeft());
}

} // namespace kalidon
