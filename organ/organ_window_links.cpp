// The organ window's small doors to the other windows and the web: the mixer and effects
// icons, the symbol labels "?", "!" and "+", the web links, the logo, and the power, minimise
// and options buttons.
#include "organ/organ_controls.h"
#include "organ/organ_window.h"
#include "organ/organ_window_names.h"
#include "organ/panel_widgets.h"
#include "shell/links.h"
#include "shell/picture.h"

#include <QGraphicsDropShadowEffect>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>

namespace kalidon {

namespace {

// Resting and lit colour pairs: the hover handlers set the lit ones, and restSymbolLooks,
// restLinkLooks and flashLink(false) put the resting ones back.
const QColor symbolResting(192, 192, 255);
const QColor makerLinkResting(0, 0, 128);
const QColor linkLit(0, 0, 255);
const QColor flashingLinkResting(255, 255, 192);
const QColor plateResting(128, 128, 128);
const QColor plateLit(0, 255, 255);

void setTextColour(QLabel *label, const QColor &colour)
{
    // Set on every pointer move over the background: change only what differs.
    if (label->palette().color(QPalette::WindowText) == colour)
        return;
    // Works on a copy of the palette, so every role other than WindowText keeps its colour.
    QPalette p = label->palette();
    p.setColor(QPalette::WindowText, colour);
    label->setPalette(p);
}

// Same pattern for the Window role. It shows only on widgets with autoFillBackground, as the maker
// card and linkPlate_ have.
void setFill(QWidget *widget, const QColor &colour)
{
    if (widget->palette().color(QPalette::Window) == colour)
        return;
    QPalette p = widget->palette();
    p.setColor(QPalette::Window, colour);
    widget->setPalette(p);
}

// Keeps the rest of the font and switches only the underline, skipping when it already matches.
void setUnderlined(QLabel *label, bool on)
{
    if (label->font().underline() == on)
        return;
    QFont f = label->font();
    f.setUnderline(on);
    label->setFont(f);
}

// The maker's address without its scheme, as people type it.
QString makerAddressShown()
{
    return Links::makerSiteUrl().host();
}

// A metronome: its body, and the pendulum leaning left at rest or right, lit, while on.
QPixmap metronomePicture(QSize size, bool on)
{
    // The body is a trapezoid centred on cx, 0.36h wide at the top and 0.84h at the base, with 1.5
    // px margins. For h = 20 the top runs from cx−3.6 to cx+3.6 and the base from cx−8.4 to
    // cx+8.4.
    QPixmap picture = ClearPixmap(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal w = size.width();
    const qreal h = size.height();
    const qreal cx = w / 2;
    QPainterPath body;
    body.moveTo(cx - h * 0.18, 1.5);
    body.lineTo(cx + h * 0.18, 1.5);
    body.lineTo(cx + h * 0.42, h - 1.5);
    body.lineTo(cx - h * 0.42, h - 1.5);
    body.closeSubpath();
    QLinearGradient wood(0, 0, 0, h);
    wood.setColorAt(0, on ? QColor(255, 226, 120) : QColor(214, 170, 84));
    wood.setColorAt(1, on ? QColor(190, 120, 30) : QColor(120, 72, 30));
    p.setPen(QPen(QColor(40, 16, 8), 1));
    p.setBrush(wood);
    p.drawPath(body);
    // The scale the pendulum swings over.
    p.setPen(QPen(QColor(60, 30, 10), 1));
    p.drawLine(QPointF(cx, h * 0.25), QPointF(cx, h * 0.78));
    // The rod runs from (cx, 0.82h) to (cx+lean, 0.12h). For h = 20, lean is ±6, so the tip sits 6
    // px left or right at y = 2.4.
    const qreal lean = on ? h * 0.3 : -h * 0.3;
    p.setPen(QPen(on ? QColor(255, 40, 20) : QColor(30, 30, 30), 1.6, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(cx, h * 0.82), QPointF(cx + lean, h * 0.12));
    p.setBrush(on ? QColor(255, 40, 20) : QColor(30, 30, 30));
    p.setPen(Qt::NoPen);
    // The bob sits 62% of the way up the rod: at that point the rod's y is 0.82h − 0.62·0.7h =
    // 0.386h, which equals 0.12h + 0.7h·0.38.
    p.drawEllipse(QPointF(cx + lean * 0.62, h * 0.12 + (h * 0.7) * 0.38), 2, 2);
    return picture;
}

// The organ's emblem: a gold note on a dark round plate.
QPixmap logoPicture(QSize size)
{
    QPixmap picture = ClearPixmap(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // The plate is inset 1 px at the sides and 2 px at top and bottom, and the disc is the largest
    // circle centred in it: 40×30 gives a 38×26 plate and d = 26.
    const QRectF plate = QRectF(QPointF(0, 0), size).adjusted(1, 2, -1, -2);
    const qreal d = std::min(plate.width(), plate.height());
    const QRectF disc(plate.center() - QPointF(d / 2, d / 2), QSizeF(d, d));
    QRadialGradient shade(disc.center(), d / 2);
    shade.setColorAt(0, QColor(70, 30, 30));
    shade.setColorAt(1, QColor(25, 8, 8));
    p.setBrush(shade);
    p.setPen(QPen(QColor(226, 188, 98), 1));
    p.drawEllipse(disc);
    // The head sits left of and below the centre. The stem rises 0.48d from the head's right edge,
    // and the flag drops 0.14d diagonally from its top.
    const QPointF head = disc.center() + QPointF(-d * 0.1, d * 0.18);
    p.setBrush(QColor(240, 206, 110));
    p.setPen(Qt::NoPen);
    p.drawEllipse(head, d * 0.16, d * 0.12);
    p.setPen(QPen(QColor(240, 206, 110), 1.4));
    const QPointF stemTop = head + QPointF(d * 0.15, -d * 0.48);
    p.drawLine(head + QPointF(d * 0.15, 0), stemTop);
    p.drawLine(stemTop, stemTop + QPointF(d * 0.14, d * 0.14));
    return picture;
}

// The power sign on a dark round button.
QIcon powerIcon(QSize size)
{
    QPixmap picture = ClearPixmap(size);
    QPainter p(&picture);
    p.setRenderHint(QPainter::Antialiasing);
    // drawArc takes sixteenths of a degree: starting at 120° and spanning 300°, the arc leaves a
    // 60° gap at the top, through which the line runs from 2 px above the ring down to its centre.
    const QRectF ring = QRectF(QPointF(0, 0), size).adjusted(6, 6, -6, -6);
    p.setPen(QPen(QColor(255, 90, 70), 2.2, Qt::SolidLine, Qt::RoundCap));
    p.drawArc(ring, 120 * 16, 300 * 16);
    p.drawLine(QPointF(ring.center().x(), ring.top() - 2),
            QPointF(ring.center().x(), ring.center().y()));
    return QIcon(picture);
}

} // namespace

void OrganWindow::buildLinks()
{
    // Each icon is positioned by place from its control row and shows a picture shipped with the
    // program.
    const auto mixerIcon = [&](const OrganControlRow &row, const char *picture) {
        auto *icon = place(new HoverLabel(this), row);
        icon->setPixmap(ShippedPixmap(QString::fromLatin1(picture)));
        icon->setAlignment(Qt::AlignCenter);
        icon->setCursor(Qt::PointingHandCursor);
        return icon;
    };
    auto *open = mixerIcon(specOf<OrganControl::MixerOpenIcon>(), ":/kalidon/mixer/mixer_open.png");
    auto *close =
            mixerIcon(specOf<OrganControl::MixerCloseIcon>(), ":/kalidon/mixer/mixer_close.png");
    // Only the open icon shows at first. The icons only emit mixerToggled, and showMixerOpen is
    // what swaps them.
    close->hide();
    connect(open, &HoverLabel::clicked, this, [this] {
        emit mixerToggled(true);
    });
    connect(close, &HoverLabel::clicked, this, [this] {
        emit mixerToggled(false);
    });
    mixerOpenIcon_ = open;
    mixerCloseIcon_ = close;

    // The effects metronome: no window of its own, only its two pictures in turn.
    const auto effectsIcon = [&](const OrganControlRow &row, bool on) {
        auto *icon = place(new HoverLabel(this), row);
        icon->setPixmap(metronomePicture(row.where.size(), on));
        icon->setAlignment(Qt::AlignCenter);
        icon->setCursor(Qt::PointingHandCursor);
        connect(icon, &HoverLabel::clicked, this, &OrganWindow::onEffectsIconClicked);
        return icon;
    };
    effectsIcon_ = effectsIcon(specOf<OrganControl::EffectsIcon>(), false);
    effectsOnIcon_ = effectsIcon(specOf<OrganControl::EffectsOnIcon>(), true);
    effectsOnIcon_->hide();

    // The symbol labels: light blue at rest, each its own colour under the pointer.
    const auto symbol = [this](const OrganControlRow &row, const QColor &hover,
                                void (OrganWindow::*request)()) {
        auto *label = place(new HoverLabel(this), row);
        label->setText(captionOf(row));
        label->setAlignment(Qt::AlignCenter);
        label->setCursor(Qt::PointingHandCursor);
        QFont f = label->font();
        f.setPixelSize(16);
        f.setBold(true);
        label->setFont(f);
        setTextColour(label, symbolResting);
        // A dark rim keeps the light symbols readable on a light skin.
        auto *rim = new QGraphicsDropShadowEffect(label);
        rim->setOffset(1, 1);
        rim->setBlurRadius(2);
        rim->setColor(QColor(0, 0, 0, 220));
        label->setGraphicsEffect(rim);
        // Hovering sets the symbol's own colour. restSymbolLooks puts the resting colour back when
        // the pointer moves over the keys or the background.
        connect(label, &HoverLabel::hovered, this, [label, hover] {
            setTextColour(label, hover);
        });
        connect(label, &HoverLabel::clicked, this, [this, request] {
            emit(this->*request)();
            focusBack();
        });
        return label;
    };
    helpLabel_ = symbol(
            specOf<OrganControl::HelpLabel>(), QColor(0, 255, 255), &OrganWindow::helpRequested);
    aboutLabel_ = symbol(
            specOf<OrganControl::AboutLabel>(), QColor(0, 255, 0), &OrganWindow::creditsRequested);
    optionsLabel_ = symbol(specOf<OrganControl::OptionsLabel>(), QColor(255, 255, 0),
            &OrganWindow::advancedOptionsRequested);

    buildWebLinks();
    buildShellButtons();
    // The controller's flashes use the same flashLink that hovering over the flashing label uses.
    connect(&controller_, &OrganController::linkFlashed, this, &OrganWindow::flashLink);
}

void OrganWindow::buildWebLinks()
{
    // Both openers emit their request and then give focus back.
    const auto openSite = [this] {
        emit makerSiteRequested();
        focusBack();
    };
    const auto openPage = [this] {
        emit productPageRequested();
        focusBack();
    };

    // The maker's address on a light card, so its navy reads on every skin.
    auto *maker = place(new HoverLabel(this), specOf<OrganControl::MakerLink>());
    maker->setText(makerAddressShown().remove(QStringLiteral("www.")));
    maker->setAlignment(Qt::AlignCenter);
    maker->setCursor(Qt::PointingHandCursor);
    // Without autoFillBackground the card's Window colour would not be painted.
    maker->setAutoFillBackground(true);
    setFill(maker, QColor(226, 226, 244));
    QFont small = maker->font();
    small.setPixelSize(9);
    small.setBold(true);
    maker->setFont(small);
    setTextColour(maker, makerLinkResting);
    // Hovering lights and underlines the card, and restLinkLooks undoes both.
    connect(maker, &HoverLabel::hovered, this, [maker] {
        setTextColour(maker, linkLit);
        setUnderlined(maker, true);
    });
    connect(maker, &HoverLabel::clicked, this, openSite);
    makerLink_ = maker;

    // The same address on a grey plate, flashing now and then to be noticed.
    linkPlate_ = place(new QWidget(this), specOf<OrganControl::LinkPlate>());
    linkPlate_->setAutoFillBackground(true);
    setFill(linkPlate_, plateResting);
    auto *flashing = place(new HoverLabel(this), specOf<OrganControl::FlashingLink>());
    flashing->setText(makerAddressShown());
    flashing->setAlignment(Qt::AlignCenter);
    flashing->setCursor(Qt::PointingHandCursor);
    flashing->setFont(small);
    setTextColour(flashing, flashingLinkResting);
    connect(flashing, &HoverLabel::hovered, this, [this] {
        flashLink(true);
    });
    connect(flashing, &HoverLabel::clicked, this, openSite);
    flashingLink_ = flashing;

    auto *logo = place(new HoverLabel(this), specOf<OrganControl::Logo>());
    // The logo is drawn at the size place has already given it, so placing must come first.
    logo->setPixmap(logoPicture(logo->size()));
    logo->setCursor(Qt::PointingHandCursor);
    connect(logo, &HoverLabel::clicked, this, openPage);

    QPushButton *web = panelButton(specOf<OrganControl::WebButton>());
    connect(web, &QPushButton::clicked, this, openPage);
}

void OrganWindow::buildShellButtons()
{
    auto *power = place(new QPushButton(this), specOf<OrganControl::PowerButton>());
    power->setFocusPolicy(Qt::NoFocus);
    // The icon is sized after place too. A border radius of half the width makes the button round
    // when its row is square.
    power->setIcon(powerIcon(power->size()));
    power->setIconSize(power->size());
    power->setStyleSheet(
            QStringLiteral("QPushButton { border: 1px solid #d8b060; border-radius: %1px;"
                           " background: qradialgradient(cx:0.5, cy:0.4, radius:0.6, stop:0 "
                           "#5a1c1c, stop:1 #1c0606); }"
                           "QPushButton:pressed { background: #7a2a2a; }")
                    .arg(power->width() / 2));
    connect(power, &QPushButton::clicked, this, &OrganWindow::powerOffRequested);

    QPushButton *minimiseButton = panelButton(specOf<OrganControl::MinimiseButton>());
    connect(minimiseButton, &QPushButton::clicked, this, &OrganWindow::minimiseRequested);
    QPushButton *options = panelButton(specOf<OrganControl::OptionsButton>());
    connect(options, &QPushButton::clicked, this, &OrganWindow::optionsPopupRequested);
}

// Shows exactly one of the two mixer icons, and repaints the close icon at once when it appears.
void OrganWindow::showMixerOpen(bool open)
{
    mixerOpenIcon_->setVisible(!open);
    mixerCloseIcon_->setVisible(open);
    if (open)
        mixerCloseIcon_->repaint();
}

void OrganWindow::onEffectsIconClicked()
{
    // The new state is the opposite of whichever picture shows now. isHidden reflects an explicit
    // hide even while the window itself is hidden.
    const bool on = !isEffectsIconOn();
    effectsIcon_->setVisible(!on);
    effectsOnIcon_->setVisible(on);
    if (on)
        effectsOnIcon_->repaint();
    focusBack();
}

bool OrganWindow::isEffectsIconOn() const
{
    return !effectsOnIcon_->isHidden();
}

// Back to the closed mixer and the effects icon that is off.
void OrganWindow::resetPictureButtons()
{
    showMixerOpen(false);
    effectsOnIcon_->hide();
    effectsIcon_->show();
}

void OrganWindow::restSymbolLooks()
{
    for (QLabel *label : {helpLabel_, aboutLabel_, optionsLabel_})
        setTextColour(label, symbolResting);
}

// Runs on every pointer move over the background. The setters skip unchanged values, so this stays
// cheap.
void OrganWindow::restLinkLooks()
{
    restSymbolLooks();
    setTextColour(makerLink_, makerLinkResting);
    setUnderlined(makerLink_, false);
    flashLink(false);
}

// Lights or rests the flashing label and the plate under it together.
void OrganWindow::flashLink(bool lit)
{
    setTextColour(flashingLink_, lit ? linkLit : flashingLinkResting);
    setFill(linkPlate_, lit ? plateLit : plateResting);
}

} // namespace kalidon
