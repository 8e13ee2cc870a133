/*
 * Builds the About dialog: the credits text, including the SoundFont's own line, in a dark box it
 * climbs through, plus two buttons. A hidden scroll bar holds the climb's position in twips. A 55
 * ms timer calls tick, which lowers that value and moves the label to the matching pixel row,
 * wrapping to the bottom once the text has left the box. paintEvent draws the backdrop and a frame
 * around the box, and the child widgets draw over it. However the dialog ends, done stops the
 * timer and signals that the demonstration tune should stop; the home button sends the same
 * signal.
 */
#include "help/credits_window.h"

#include "common/twips.h"
#include "shell/links.h"

#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QScrollBar>

namespace kalidon {

QString SoundFontCredit(const QString &soundFontPath)
{
    if (soundFontPath.isEmpty())
        return QStringLiteral("ללא גופן צלילים");
    // default-GM.sf2 is a link: name what it leads to.
    const QFileInfo info(soundFontPath);
    // canonicalFilePath is empty when the file does not exist, so a missing file is still named by
    // its absolute path.
    const QString real =
            info.canonicalFilePath().isEmpty() ? info.absoluteFilePath() : info.canonicalFilePath();
    const QString name = QFileInfo(real).fileName();
    // The name is only matched for these two fonts, in any letter case; any other file falls
    // through to the generic line with its own name.
    if (name.contains(QLatin1String("TimGM6mb"), Qt::CaseInsensitive))
        return QStringLiteral("TimGM6mb - רישיון GPL-2");
    if (name.contains(QLatin1String("FluidR3"), Qt::CaseInsensitive))
        return QStringLiteral("FluidR3_GM - רישיון MIT");
    return QStringLiteral("%1 - לפי הרישיון של הקובץ עצמו").arg(name);
}

QString CreditsText(const QString &soundFontPath)
{
    // Placeholders are filled in order: %1 the running Qt version, %2 the SoundFont line, %3 the
    // maker site's host name only, %4 the support mail.
    return QStringLiteral("קלידון גירסה 4.0\n"
                          "אורגן חשמלי למחשב\n\n"
                          "כתיבה ועיצוב:\n"
                          "צוות קלידון\n\n"
                          "קלידון - רישיון GPL-3.0 ומעלה\n"
                          "(בקובץ LICENSE)\n\n"
                          "התוכנה נשענת על רכיבים חופשיים:\n\n"
                          "Qt %1 - רישיון LGPLv3\n"
                          "ממשק החלונות\n\n"
                          "FluidSynth - רישיון LGPL-2.1 ומעלה\n"
                          "הסינתיסייזר המובנה\n\n"
                          "RtMidi - רישיון RtMidi (בנוסח MIT)\n"
                          "יציאות המידי של המערכת\n\n"
                          "גופן הצלילים בשימוש:\n"
                          "%2\n\n"
                          "תודה לכל מי שכתב, בדק ותרגם אותם.\n\n"
                          "%3\n"
                          "%4")
            .arg(QString::fromLatin1(qVersion()), SoundFontCredit(soundFontPath),
                    Links::makerSiteUrl().host(), QString::fromLatin1(webAddresses.supportMail));
}

namespace {
// Plain pixels, not twips: the box's place, shared by the constructor and the frame that
// paintEvent draws around it.
constexpr QRect boxPlace(68, 46, 264, 189);
} // namespace

CreditsWindow::CreditsWindow(const Links &links, const QString &soundFontPath, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint),
      links_(links)
{
    setObjectName(QStringLiteral("credit"));
    setWindowTitle(QStringLiteral("אודות - קלידון"));
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(400, 300);

    auto *logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    // Centred across the fixed 400-pixel width: (400 - 134) / 2 puts the left edge at 133.
    logo->setGeometry((width() - 134) / 2, 16, 134, 18);
    logo->setToolTip(QStringLiteral("קלידון גירסה 3.0"));
    logo->setAlignment(Qt::AlignCenter);
    logo->setText(QStringLiteral("קלידון 4.0"));
    QFont lf = logo->font();
    lf.setPixelSize(15);
    lf.setBold(true);
    logo->setFont(lf);
    QPalette lp = logo->palette();
    lp.setColor(QPalette::WindowText, QColor(255, 236, 150));
    logo->setPalette(lp);

    box_ = new QWidget(this);
    box_->setObjectName(QStringLiteral("Picture1"));
    box_->setGeometry(boxPlace);
    box_->setAutoFillBackground(true);
    QPalette bp = box_->palette();
    bp.setColor(QPalette::Window, QColor(24, 20, 70));
    box_->setPalette(bp);

    text_ = new QLabel(CreditsText(soundFontPath), box_);
    text_->setObjectName(QStringLiteral("text1"));
    text_->setWordWrap(true);
    text_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    QPalette tp = text_->palette();
    tp.setColor(QPalette::WindowText, Qt::white);
    text_->setPalette(tp);
    // The label is as tall as its wrapped text needs at the box's width, so it can be far taller
    // than the box and is clipped by it.
    text_->setGeometry(0, 0, box_->width(), text_->heightForWidth(box_->width()));

    scroll_ = new QScrollBar(Qt::Vertical, this);
    scroll_->setObjectName(QStringLiteral("VScroll1"));
    scroll_->hide();
    // The range runs from the whole text above the box (top at minus its height) to the text just
    // below it (top at the box's bottom edge). With a 400-pixel text this is -6000 to 2835 twips.
    scroll_->setRange(-(text_->height() * twipsPerPixel), box_->height() * twipsPerPixel);
    scroll_->setValue(scroll_->maximum());
    // Starting at the maximum, px(2835) = 189, so the text begins hidden below the box's bottom
    // edge.
    text_->move(0, px(scroll_->value()));

    auto *home = new QPushButton(QStringLiteral("לאתר הבית"), this);
    home->setObjectName(QStringLiteral("Command3"));
    home->setToolTip(QStringLiteral("גלישה לאתר הבית שלנו"));
    home->setGeometry(width() / 2 + 8, height() - 50, 120, 30);
    connect(home, &QPushButton::clicked, this, &CreditsWindow::onHomeClicked);
    auto *back = new QPushButton(QStringLiteral("חזרה  "), this);
    back->setObjectName(QStringLiteral("Command1"));
    back->setToolTip(QStringLiteral("חזרה לקלידון"));
    back->setGeometry(width() / 2 - 128, height() - 50, 120, 30);
    connect(back, &QPushButton::clicked, this, &QDialog::accept);

    timer_.setObjectName(QStringLiteral("Timer1"));
    // Each tick moves 25 twips, which rounds to 1 or 2 pixels.
    timer_.setInterval(55);
    connect(&timer_, &QTimer::timeout, this, &CreditsWindow::tick);
    timer_.start();
}

int CreditsWindow::position() const
{
    return scroll_->value();
}

int CreditsWindow::minimum() const
{
    return scroll_->minimum();
}

int CreditsWindow::maximum() const
{
    return scroll_->maximum();
}

void CreditsWindow::tick()
{
    // Wrapping 30 twips before the minimum keeps the next step inside the range. With the
    // 400-pixel example, one full climb is about 353 ticks, roughly 19 seconds.
    if (scroll_->value() < scroll_->minimum() + 30)
        scroll_->setValue(scroll_->maximum());
    else
        scroll_->setValue(scroll_->value() - 25);
    text_->move(0, px(scroll_->value()));
    text_->repaint();
}

void CreditsWindow::onHomeClicked()
{
    links_.openMakerSite(this);
    // Opening the site also counts as leaving the window, so the tune is asked to stop although
    // the dialog stays open.
    emit tuneStopWanted();
}

void CreditsWindow::done(int result)
{
    // However it closes, a demonstration tune ends with it.
    timer_.stop();
    // accept, reject and closing all pass through done, so the timer and tune stop on every way
    // out.
    emit tuneStopWanted();
    QDialog::done(result);
}

void CreditsWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    p.fillRect(rect(), QColor(128, 128, 255));
    // Staff lines and a few notes drifting across the background.
    QLinearGradient glow(0, 0, 0, height());
    glow.setColorAt(0, QColor(150, 150, 255));
    glow.setColorAt(1, QColor(90, 90, 220));
    p.fillRect(rect(), glow);
    p.setPen(QPen(QColor(255, 255, 255, 60), 1));
    for (int staff = 0; staff < 2; ++staff) {
        for (int line = 0; line < 5; ++line) {
            // Two staves of five lines, 8 pixels apart, starting at y 70 and 210. Each line bows
            // up then down across the full width.
            const int y = 70 + staff * 140 + line * 8;
            QPainterPath path;
            path.moveTo(0, y);
            path.cubicTo(width() / 3.0, y - 20, 2 * width() / 3.0, y + 20, width(), y);
            p.drawPath(path);
        }
    }
    p.setBrush(QColor(255, 255, 255, 70));
    p.setPen(Qt::NoPen);
    for (int i = 0; i < 6; ++i) {
        // The heads' heights vary by (i * 37) mod 50: for i = 2, 74 mod 50 = 24 gives y 120. Each
        // stem rises 22 pixels from the head's right side.
        const QPointF head(30 + i * 68, 96 + ((i * 37) % 50));
        p.drawEllipse(head, 5, 4);
        p.fillRect(QRectF(head.x() + 4, head.y() - 22, 1.5, 22), QColor(255, 255, 255, 70));
    }
    p.setPen(QPen(QColor(255, 255, 255, 120), 1));
    p.setBrush(Qt::NoBrush);
    // The frame sits one pixel outside the box on every side.
    p.drawRect(boxPlace.adjusted(-2, -2, 1, 1));
}

} // namespace kalidon
