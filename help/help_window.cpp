/*
 * Lays out the help dialog with four picture sections, an explanation box, three link labels and a
 * close button. All reactions come from the pointer, through PointerLabel callbacks and the
 * dialog's own mouseMoveEvent. Hot spots and links put their HelpText into the box, while section
 * areas and titles light section titles. Moving over the background restores the prompt, dims
 * touched titles and re-arms every section. titles_, armed_ and lit_ are indexed by the
 * HelpSection value, and links_ by link number. That assumes four sections in the enum's order and
 * three links.
 */
#include "help/help_window.h"

#include "common/twips.h"
#include "shell/grow_to_fit.h"
#include "shell/links.h"
#include "shell/picture.h"

#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>

namespace kalidon {

namespace {

const QColor windowColour(192, 192, 255);
const QColor titleLit(255, 0, 0);
const QColor titleDim(0, 0, 255);
const QColor linkHovered(224, 224, 224);
const QColor linkResting(192, 192, 192);

// A label that reports pointer moves and clicks on it.
class PointerLabel : public QLabel
{
public:
    // Mouse tracking makes moves arrive without a pressed button. Every move is accepted even when
    // moved is empty, so a title with no callback keeps the move from reaching the dialog's
    // background handler.
    explicit PointerLabel(QWidget *parent) : QLabel(parent) { setMouseTracking(true); }

    std::function<void()> moved;
    std::function<void()> clicked;

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        event->accept();
        if (moved)
            moved();
    }

    void mousePressEvent(QMouseEvent *event) override { event->accept(); }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        event->accept();
        if (clicked && event->button() == Qt::LeftButton
                && rect().contains(event->position().toPoint()))
            clicked();
    }
};

void setBackground(QLabel *label, const QColor &colour)
{
    QPalette p = label->palette();
    p.setColor(QPalette::Window, colour);
    label->setPalette(p);
}

// The picture scaled to fit the slot, centred in it, and the factor used.
std::pair<QRect, qreal> fitted(const QSize &picture, const QRect &slot)
{
    // An empty picture gets the whole slot and scale 1, so its hot spots are placed unscaled from
    // the slot's corner.
    if (picture.isEmpty())
        return {slot, 1.0};
    // The smaller ratio keeps the whole picture inside the slot. For example, the 150 by 160
    // effects picture in the 110 by 108 slot gets min(0.733, 0.675) = 0.675, giving a size of 101
    // by 108.
    const qreal scale = std::min(
            qreal(slot.width()) / picture.width(), qreal(slot.height()) / picture.height());
    const QSize size(qRound(picture.width() * scale), qRound(picture.height() * scale));
    // Centres the fitted size on the slot's centre, so the spare width or height is split on both
    // sides.
    const QPoint corner = slot.center() - QPoint(size.width() / 2, size.height() / 2);
    return {QRect(corner, size), scale};
}

} // namespace

QString HelpWindow::prompt()
{
    return QStringLiteral("העבר סמן העכבר על האורגן לקבלת עזרה אינטראקטיבית");
}

HelpWindow::HelpWindow(HelpPictures pictures, QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("help"));
    setWindowTitle(QStringLiteral("עזרה - קלידון"));
    setLayoutDirection(Qt::RightToLeft);
    setFixedSize(px(9060), px(7770));
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, windowColour);
    setPalette(p);
    // Lets moves over the dialog itself reach mouseMoveEvent, which treats them as the background.
    setMouseTracking(true);

    auto *title = new QLabel(QStringLiteral("עזרה - קלידון"), this);
    title->setGeometry(8, 4, width() - 16, 22);
    title->setAlignment(Qt::AlignCenter);
    QFont big = title->font();
    big.setPixelSize(17);
    big.setBold(true);
    title->setFont(big);

    auto *promptLabel = new QLabel(prompt(), this);
    promptLabel->setObjectName(QStringLiteral("Label1"));
    promptLabel->setGeometry(8, 27, 500, 17);
    promptLabel->setAlignment(Qt::AlignRight | Qt::AlignVCenter);

    const int w = width();
    // Geometry is in plain parent coordinates, not mirrored by the right-to-left direction. The
    // organ spans the top, the board sits at the right edge, effects to its left, and the mixer at
    // the left edge.
    placeSection(HelpSection::Organ, pictures.organ, QRect(12, 48, w - 24, 198),
            QRect(w - 96, 27, 84, 17), QStringLiteral("הקלידון"), "Label38", "Label41", "Image1");
    const int rowTop = 274;
    const int rowHeight = 108;
    placeSection(HelpSection::Board, pictures.board, QRect(w - 238, rowTop, 226, rowHeight),
            QRect(w - 96, rowTop - 20, 84, 17), QStringLiteral("לוח תוים"), "Label40", "Label42",
            "Image2");
    placeSection(HelpSection::Effects, pictures.effects, QRect(w - 360, rowTop, 110, rowHeight),
            QRect(w - 358, rowTop - 20, 106, 17), QStringLiteral("מטרונום - אפקטים"), "Label39",
            "Label43", "Image3");
    placeSection(HelpSection::Mixer, pictures.mixer, QRect(12, rowTop, 232, rowHeight),
            QRect(150, rowTop - 20, 84, 17), QStringLiteral("מיקסר"), "Label51", "Label50",
            "Image4");

    // Starts at x 170, leaving the 12 to 162 column for the links and the close button.
    text_ = new QPlainTextEdit(this);
    text_->setObjectName(QStringLiteral("Text1"));
    text_->setGeometry(170, 396, w - 182, height() - 404);
    text_->setReadOnly(true);
    // The extra newline makes the text differ from prompt(), so the first background move replaces
    // it with the bare prompt.
    text_->setPlainText(prompt() + QStringLiteral("\n"));
    QTextOption option = text_->document()->defaultTextOption();
    option.setAlignment(Qt::AlignAbsolute | Qt::AlignRight);
    text_->document()->setDefaultTextOption(option);

    // The order here sets the link numbers used by onLinkClicked and must match the names array in
    // onLinkMoved.
    const std::array<std::pair<const char *, QString>, 3> links{{
            {"Label32", QStringLiteral("שאלות ותשובות נפוצות")},
            {"Label33", Links::makerSiteUrl().host()},
            {"Label46", QStringLiteral("אודות")},
    }};
    for (int i = 0; i < 3; ++i) {
        auto *link = new PointerLabel(this);
        link->setObjectName(QString::fromLatin1(links[i].first));
        link->setText(links[i].second);
        link->setGeometry(12, 396 + 28 * i, 150, 24);
        link->setAlignment(Qt::AlignCenter);
        link->setAutoFillBackground(true);
        link->setCursor(Qt::PointingHandCursor);
        QFont f = link->font();
        f.setUnderline(true);
        link->setFont(f);
        setBackground(link, linkResting);
        // i is captured by value, so each label reports its own number.
        link->moved = [this, i] {
            onLinkMoved(i);
        };
        link->clicked = [this, i] {
            onLinkClicked(i);
        };
        links_[static_cast<std::size_t>(i)] = link;
    }

    auto *close = new QPushButton(QStringLiteral("סגור"), this);
    close->setObjectName(QStringLiteral("Command1"));
    close->setToolTip(QStringLiteral("חזרה לקלידון"));
    close->setGeometry(12, height() - 36, 150, 28);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    GrowToFitText(*this);
}

void HelpWindow::placeSection(HelpSection section,
        const HelpPicture &picture,
        const QRect &slot,
        const QRect &titlePlace,
        const QString &title,
        const char *areaName,
        const char *titleName,
        const char *pictureName)
{
    // Creation order sets stacking: the area is made first and the hot spots last, so hot spots
    // sit above the area. The picture passes mouse events through to whatever is beneath it.
    const auto index = static_cast<std::size_t>(section);
    // Fitted by its logical size: a grab at a dense screen's ratio holds more pixels, not a
    // bigger window, and its hot spots are in the window's own pixels.
    const auto [place, scale] = fitted(picture.picture.deviceIndependentSize().toSize(), slot);

    // The area lies under the picture, a little larger, so the pointer crosses it on the way in.
    auto *area = new PointerLabel(this);
    area->setObjectName(QString::fromLatin1(areaName));
    area->setGeometry(place.adjusted(-4, -4, 4, 4));
    area->moved = [this, section] {
        onSectionAreaMoved(section);
    };

    auto *shown = new QLabel(this);
    shown->setObjectName(QString::fromLatin1(pictureName));
    shown->setGeometry(place);
    shown->setAttribute(Qt::WA_TransparentForMouseEvents);
    // A null picture leaves the label empty, but the area, title and hot spots are still made.
    if (!picture.picture.isNull()) {
        // Scaled to the slot's pixels on this screen, so a dense screen shows it sharp.
        const qreal ratio = ScreenRatio();
        // The aspect ratio can be ignored because place already has the picture's proportions, up
        // to rounding.
        QPixmap fit = picture.picture.scaled(
                place.size() * ratio, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        fit.setDevicePixelRatio(ratio);
        shown->setPixmap(fit);
    }

    auto *titleLabel = new PointerLabel(this);
    titleLabel->setObjectName(QString::fromLatin1(titleName));
    titleLabel->setText(title);
    titleLabel->setGeometry(titlePlace);
    titleLabel->setAlignment(Qt::AlignCenter);
    titleLabel->setAutoFillBackground(true);
    QPalette p = titleLabel->palette();
    p.setColor(QPalette::WindowText, Qt::white);
    titleLabel->setPalette(p);
    QFont f = titleLabel->font();
    f.setBold(true);
    titleLabel->setFont(f);
    setBackground(titleLabel, titleDim);
    // Two titles light their own section when touched.
    if (section == HelpSection::Board || section == HelpSection::Effects) {
        titleLabel->moved = [this, section] {
            onSectionTouched(section);
        };
    }
    // Stored so setTitleLit can recolour the title later.
    titles_[index] = titleLabel;

    for (const auto &[name, where] : picture.hotSpots) {
        auto *spot = new PointerLabel(this);
        spot->setObjectName(name);
        // Hot spots are given in the picture's own pixels. They are multiplied by the same scale
        // as the picture, then shifted by the fitted picture's corner. For example, the
        // metronome's (10, 10, 60, 62) at scale 0.675 becomes (6.75, 6.75, 40.5, 41.85) before
        // rounding.
        const QRectF scaled(where.x() * scale, where.y() * scale, where.width() * scale,
                where.height() * scale);
        spot->setGeometry(scaled.toRect().translated(place.topLeft()));
        // Coming onto a hot spot lights its section's title as coming into the section does.
        spot->moved = [this, name, section] {
            onHotSpotMoved(name);
            onSectionTouched(section);
        };
    }
}

QString HelpWindow::explanation() const
{
    return text_->toPlainText();
}

bool HelpWindow::isArmed(HelpSection section) const
{
    return armed_[static_cast<std::size_t>(section)];
}

bool HelpWindow::isTitleLit(HelpSection section) const
{
    return lit_[static_cast<std::size_t>(section)];
}

void HelpWindow::setTitleLit(HelpSection section, bool lit)
{
    const auto index = static_cast<std::size_t>(section);
    lit_[index] = lit;
    setBackground(titles_[index], lit ? titleLit : titleDim);
}

// Passing -1 matches no index, so every link returns to its resting colour.
void HelpWindow::setLinkHovered(int link)
{
    hoveredLink_ = link;
    for (int i = 0; i < 3; ++i)
        setBackground(links_[static_cast<std::size_t>(i)], i == link ? linkHovered : linkResting);
}

void HelpWindow::mouseMoveEvent(QMouseEvent *event)
{
    onBackgroundMoved();
    QDialog::mouseMoveEvent(event);
}

void HelpWindow::onBackgroundMoved()
{
    setLinkHovered(-1);
    // Comparing first means a still hot spot or background doesn't reset the box on every pointer
    // move.
    if (text_->toPlainText() != prompt())
        text_->setPlainText(prompt());
    // A section that was touched since the last background move (now unarmed) has its title
    // dimmed. Then all sections are re-armed.
    for (std::size_t i = 0; i < armed_.size(); ++i) {
        if (!armed_[i])
            setTitleLit(static_cast<HelpSection>(i), false);
        armed_[i] = true;
    }
}

void HelpWindow::onHotSpotMoved(const QString &hotSpot)
{
    // An unknown name yields an empty string, which blanks the box.
    const QString text = HelpText(hotSpot);
    if (text_->toPlainText() != text)
        text_->setPlainText(text);
}

// Lights the title only on the first touch after arming, then disarms. For example, from the
// background into the board's area, board lights and is disarmed. Its hot spots touch it again
// without relighting, and the next background move dims it and re-arms.
void HelpWindow::onSectionTouched(HelpSection section)
{
    const auto index = static_cast<std::size_t>(section);
    if (armed_[index])
        setTitleLit(section, true);
    armed_[index] = false;
}

// Unlike a touch, entering a section's area also dims every other title, so only one section is
// lit.
void HelpWindow::onSectionAreaMoved(HelpSection section)
{
    onSectionTouched(section);
    for (std::size_t i = 0; i < titles_.size(); ++i) {
        if (i != static_cast<std::size_t>(section))
            setTitleLit(static_cast<HelpSection>(i), false);
    }
}

void HelpWindow::onLinkMoved(int link)
{
    setLinkHovered(link);
    // Must stay in the same order as the links array in the constructor.
    static const std::array<const char *, 3> names{"Label32", "Label33", "Label46"};
    const QString text = HelpText(QString::fromLatin1(names[static_cast<std::size_t>(link)]));
    if (text_->toPlainText() != text)
        text_->setPlainText(text);
}

// Any number other than 0 or 1 asks for the credits.
void HelpWindow::onLinkClicked(int link)
{
    if (link == 0)
        emit faqRequested();
    else if (link == 1)
        emit makerSiteRequested();
    else
        emit creditsRequested();
}

HelpPicture EffectsMetronomePicture()
{
    // A small panel: the swinging metronome, twelve effect pads, the level meter, the loop box
    // and the way back, greyed under a note that this version has no such window.
    const QSize size(150, 160);
    QPixmap picture = ClearPixmap(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient panel(0, 0, 0, size.height());
    panel.setColorAt(0, QColor(70, 40, 90));
    panel.setColorAt(1, QColor(30, 14, 44));
    p.setBrush(panel);
    p.setPen(QPen(QColor(210, 180, 240), 2));
    p.drawRoundedRect(QRectF(1, 1, size.width() - 2, size.height() - 2), 10, 10);

    const QRect metronome(10, 10, 60, 62);
    p.setPen(QPen(QColor(40, 16, 8), 1));
    p.setBrush(QColor(214, 170, 84));
    p.drawPolygon(QPolygon({QPoint(30, 12), QPoint(50, 12), QPoint(66, 70), QPoint(14, 70)}));
    p.setPen(QPen(QColor(255, 60, 40), 2, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPoint(40, 64), QPoint(54, 18));

    const QRect meter(80, 10, 60, 62);
    for (int i = 0; i < 6; ++i) {
        // Because 7 leaves 1 modulo 6, (i*7)%6 equals i, so the bars rise 8, 17, 26, 35, 44, 53
        // from a base at 68. Their hue steps from 120 down to 20.
        const int h = 8 + 9 * ((i * 7) % 6);
        p.fillRect(QRect(84 + 9 * i, 68 - h, 6, h), QColor::fromHsv(120 - 20 * i, 220, 240));
    }

    const QRect pads(10, 80, 130, 48);
    for (int i = 0; i < 12; ++i) {
        // Two rows of six pads, 21 apart across and 23 apart down. The last pad reaches (135,
        // 124), inside the pads rectangle.
        const QRect pad(12 + 21 * (i % 6), 82 + 23 * (i / 6), 18, 19);
        p.setPen(QPen(QColor(20, 8, 30), 1));
        p.setBrush(QColor(150, 110, 200));
        p.drawRoundedRect(pad, 3, 3);
    }

    const QRect loop(10, 134, 64, 18);
    p.setPen(QPen(Qt::white, 1));
    p.setBrush(Qt::NoBrush);
    p.drawRect(QRect(12, 137, 11, 11));
    p.drawLine(QPoint(14, 142), QPoint(17, 146));
    p.drawLine(QPoint(17, 146), QPoint(22, 138));
    const QRect back(84, 134, 56, 18);
    p.setBrush(QColor(192, 192, 255));
    p.setPen(QPen(QColor(20, 8, 30), 1));
    p.drawRoundedRect(back, 4, 4);
    QFont f = p.font();
    f.setPixelSize(10);
    f.setBold(true);
    p.setFont(f);
    p.setPen(QColor(16, 16, 64));
    p.drawText(back, Qt::AlignCenter, QStringLiteral("חזרה"));
    p.setPen(Qt::white);
    p.drawText(QRect(26, 134, 48, 18), Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("לולאה"));

    // No such window belongs to this program: the picture says so rather than promise one.
    p.setCompositionMode(QPainter::CompositionMode_SourceAtop);
    // With SourceAtop the grey keeps the existing alpha, so it darkens only what is already
    // painted and leaves the transparent corners outside the rounded panel clear.
    p.fillRect(QRect(QPoint(0, 0), size), QColor(60, 60, 70, 150));
    // Restored so the band and its text paint normally over the greyed panel.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
    const QRect band(6, 56, size.width() - 12, 40);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(20, 12, 30, 220));
    p.drawRoundedRect(band, 6, 6);
    p.setPen(Qt::white);
    f.setPixelSize(12);
    p.setFont(f);
    p.drawText(band, Qt::AlignCenter, QStringLiteral("אין חלונית אפקטים\nבגירסה זו"));
    p.end();

    // These names are looked up with HelpText, so each must have a row in the explanation table.
    return {picture,
            {{QStringLiteral("Label35"), metronome}, {QStringLiteral("Label37"), meter},
                    {QStringLiteral("Label36"), pads}, {QStringLiteral("Label47"), loop},
                    {QStringLiteral("Label44"), back}}};
}

} // namespace kalidon
