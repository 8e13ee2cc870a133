/*
 * Builds the organ window, a frameless widget of fixed size painted with a skin picture. Keys, 16
 * preset buttons, three sliders, panel buttons, 12 drum pads and lamps sit at fixed places taken
 * from the layout namespace. The constructor creates an OrganController, which holds the organ and
 * the playing rules, and then runs the build steps. It wires the organ's key and meter signals and
 * installs an application-wide event filter for key preview. Last, load() fills in the captions,
 * shapes the window from the skin image and sets the starting channel, bass, volume and preset. On
 * X11 a key release may be held back for a short time through ReleasePairing. Closing or
 * destroying the window shuts the controller down.
 */
#include "organ/keyboard.h"

#include "organ/layout.h"
#include "organ/organ_key.h"
#include "organ/panel_widgets.h"
#include "shell/region.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

namespace kalidon {

namespace {
// The colour passed to ShapeWindow together with the skin picture in load().
constexpr QRgb organKeyColour = qRgb(255, 255, 0);
} // namespace

// Small panel buttons: light blue idle, red while active.
QString panelButtonStyle(const QColor &background)
{
    // The pressed state divides the brightness of the idle colour by 1.15, so a held button shows
    // darker whatever its idle colour.
    return QStringLiteral("QPushButton { background: %1; color: #101040; border: 1px solid #2a1010;"
                          " border-radius: 3px; padding: 0px; }"
                          "QPushButton:pressed { background: %2; }"
                          "QPushButton:disabled { color: #6a6a8a; }")
            .arg(background.name(), background.darker(115).name());
}

// Shared with the preset handler: the selected preset red, the others dark blue.
QString presetStyle(const QColor &c)
{
    return QStringLiteral(
            "QPushButton { background: %1; border: 1px solid #0a0505; border-radius: 2px; }"
            "QPushButton:pressed { border-color: #ffffff; }")
            .arg(c.name());
}

namespace {
// Makes a centred, bold label with a font sized in pixels. The colour string goes into the style
// sheet as it is, so it must be a valid style-sheet colour such as "#7dffb0".
QLabel *makeLabel(
        QWidget *parent, const char *name, const QRect &where, int pixelSize, const char *colour)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(where);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    return label;
}

// Object names of the three tune buttons, indexed by tune 0..2.
constexpr std::array<const char *, 3> tuneButtonNames{"Command26", "Command27", "Command28"};

const char *sliderStyle =
        "QSlider::groove:vertical { background: #120707; width: 4px; border-radius: 2px; margin: "
        "4px 0; }"
        "QSlider::add-page:vertical, QSlider::sub-page:vertical { background: transparent; }"
        "QSlider::handle:vertical { height: 9px; margin: 0 -6px; border-radius: 3px;"
        " border: 1px solid #3a2408;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff6d8, stop:0.5 #e2c479, "
        "stop:1 #a8843a); }";
} // namespace

// organ_ and playing_ are references into controller_. controller_ is declared before both in the
// class, so it is fully built before they are bound.
keyboard::keyboard(midi::MIDI_OUT &out,
        const Clock &clock,
        const Folders &folders,
        Scheduler *scheduler,
        QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Window),
      controller_(out, clock, folders, scheduler, this),
      organ_(controller_.organ()),
      playing_(controller_.playing())
{
    setObjectName(QStringLiteral("keyboard"));
    setWindowTitle(QStringLiteral("קלידון"));
    // The panel is a picture with controls at fixed places; it must not mirror.
    setLayoutDirection(Qt::LeftToRight);
    setFixedSize(layout::windowWidthPx, layout::windowHeightPx);
    setFocusPolicy(Qt::StrongFocus);
    // Decides once whether translateKey may read native scan codes as XKB keycodes.
    useScanCodes_ = platformHasXkbScanCodes();
    // On X11 only: if the server grants detectable auto-repeat, releases need no pairing; if it
    // does not, each release is held back for releaseWait_.
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        pairReleases_ = !requestDetectableAutoRepeat();
    // The repeat's press follows its release at once; a release alone for this long was real.
    releaseWait_.setSingleShot(true);
    releaseWait_.setInterval(30);
    // When the wait runs out and no matching press has come, the held release is played as a real
    // key-up.
    connect(&releaseWait_, &QTimer::timeout, this, [this] {
        if (const auto release = releasePairing_.expire())
            Form_KeyUp(release->keyCode);
    });

    // Siblings created later are stacked above earlier ones, so the build order decides what lies
    // on top.
    buildKeys();
    buildPresets();
    buildSliders();
    buildControls();
    buildPercussion();
    buildSkinSelector();
    buildRecorder();
    buildNotes();
    // Space, as the playing rules report it, does the same as clicking the notes button, which
    // also gives the focus back.
    playing_.onSpace = [this] {
        Command23_->click();
    };

    // Takes the keyboard focus after commands, so computer-keyboard playing goes on.
    Command25_ = new QPushButton(this);
    Command25_->setObjectName(QStringLiteral("Command25"));
    Command25_->setGeometry(layout::focusButton);
    Command25_->setFlat(true);

    // Only the key that changed is repainted. The index comes from the organ and must lie inside
    // keys_, because operator[] does not check it.
    connect(&organ_, &Organ::keyChanged, this, [this](int index) {
        keys_[index]->update();
    });
    // Each meter change restarts Timer3_'s 200 ms count, so a steady stream of changes keeps
    // pushing its next tick back.
    connect(&organ_, &Organ::meterChanged, this, [this](double twips) {
        meterBar_->setTwips(twips, layout::meterHeightTwips);
        Timer3_.start();
    });

    connectController();
    Timer3_.setObjectName(QStringLiteral("Timer3"));
    Timer3_.setInterval(200);
    connect(&Timer3_, &QTimer::timeout, this, &keyboard::Timer3_Timer);

    // Key preview: every key event for this window or its controls comes here first.
    qApp->installEventFilter(this);
    // load() runs last because it reads values from the sliders and labels built above and writes
    // to them.
    load();
}

keyboard::~keyboard()
{
    // The filter is removed before shutdown, so no key event reaches a window that is being
    // destroyed.
    qApp->removeEventFilter(this);
    unload();
}

void keyboard::buildKeys()
{
    using namespace layout;
    // White keys first so the black keys lie over them.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < keyCount; ++i) {
            const bool black = isBlackKey(i);
            // Pass 0 builds the white keys and pass 1 the black ones; a key of the other colour is
            // skipped in that pass.
            if (black != (pass == 1))
                continue;
            auto *k = new OrganKey(i, organ_, this);
            k->setGeometry(black ? twipsRect(keyLeft[i], keyTop, blackKeyWidth, blackKeyHeight)
                                 : twipsRect(keyLeft[i], keyTop, whiteKeyWidth(i), whiteKeyHeight));
            // A press goes straight to the playing rules. Moves and releases drop the key index
            // and hand the global pointer position to the window's own handlers.
            connect(k, &OrganKey::pointerDown, this, [this](int index) {
                playing_.pointerDown(index);
            });
            connect(k, &OrganKey::pointerMove, this,
                    [this](int, QPoint global, Qt::MouseButtons buttons) {
                        keyMouseMoved(global, buttons);
                    });
            connect(k, &OrganKey::pointerUp, this,
                    [this](int, QPoint global, Qt::MouseButton button) {
                        keyMouseReleased(global, button);
                    });
            // keys_ is indexed by organ key, not by creation order, so black keys fill their own
            // slots in the second pass.
            keys_[static_cast<std::size_t>(i)] = k;
        }
    }
}

void keyboard::buildPresets()
{
    using namespace layout;
    // Index 0..15 matches presets_, and the tooltip counts the channels from 1: index 3 reads
    // "Channel 4".
    for (int i = 0; i < 16; ++i) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        b->setGeometry(twipsRect(presetLeft(i), presetTop(i), presetSize, presetSize));
        // Clicking a preset does not take the keyboard focus from the window, so playing from the
        // computer keyboard goes on.
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(QStringLiteral("Channel %1").arg(i + 1));
        b->setStyleSheet(presetStyle(presetIdle));
        connect(b, &QPushButton::clicked, this, [this, i] {
            Command1_Click(i);
        });
        presets_[static_cast<std::size_t>(i)] = b;
        // The numbers are labels, not paint in the skin, so a skin of the user's own has them.
        auto *number = new PresetNumber(i + 1, this);
        number->setObjectName(QStringLiteral("Label4(%1)").arg(i));
        number->setGeometry(presetNumber(i));
    }
    Label2_ = makeLabel(this, "Label2", layout::statusLine, 13, "#7dffb0");
}

void keyboard::buildSliders()
{
    // top and bottom are the values shown at each end of the slider. Volume 127/0 gives range
    // 0..127, not inverted. Bass 0/65 gives range 0..65, inverted, so 0 sits at the top. Tempo
    // 30/1 gives range 1..30, not inverted.
    auto slider = [this](const char *name, const QRect &where, int top, int bottom, int value) {
        auto *s = new QSlider(Qt::Vertical, this);
        s->setObjectName(QString::fromLatin1(name));
        s->setGeometry(where);
        // A vertical slider has its maximum at the top; invert when the top end is the minimum.
        s->setRange(std::min(top, bottom), std::max(top, bottom));
        s->setInvertedAppearance(top < bottom);
        s->setInvertedControls(top < bottom);
        s->setValue(value);
        s->setFocusPolicy(Qt::NoFocus);
        s->setStyleSheet(QString::fromLatin1(sliderStyle));
        s->setCursor(Qt::PointingHandCursor);
        return s;
    };
    // Volume starts at 0, and load() writes this value into the volume caption.
    vol_ = slider("vol", layout::volRect, 127, 0, 0);
    tem_ = slider("tem", layout::temRect, 30, 1, controller_.tempo());
    VScroll1_ = slider("VScroll1", layout::bassRect, 0, 65, controller_.bass());
    vol_->setToolTip(QStringLiteral("עוצמה"));
    tem_->setToolTip(QStringLiteral("מהירות הניגון"));
    VScroll1_->setToolTip(QStringLiteral("גובה הצליל"));
    // Tempo and bass take effect when the thumb is let go; volume follows the thumb.
    tem_->setTracking(false);
    VScroll1_->setTracking(false);

    Label25_ = makeLabel(this, "Label25", layout::volCaption, 8, "#f6e7b0");
    Label24_ = makeLabel(this, "Label24", layout::temCaption, 8, "#f6e7b0");
    Label23_ = makeLabel(this, "Label23", layout::bassCaption, 8, "#f6e7b0");
    Label13_ = makeLabel(this, "Label13", layout::volumeNumber, 11, "#7dffb0");

    connect(vol_, &QSlider::valueChanged, this, &keyboard::vol_Change);
    connect(tem_, &QSlider::valueChanged, this, &keyboard::tem_Change);
    // With tracking off, valueChanged comes only when the thumb is let go, so the caption follows
    // the drag through sliderMoved.
    connect(tem_, &QSlider::sliderMoved, this, [this](int v) {
        Label24_->setText(QStringLiteral("TEMP:  %1").arg(v));
    });
    connect(VScroll1_, &QSlider::valueChanged, this, &keyboard::VScroll1_Change);
    connect(VScroll1_, &QSlider::sliderMoved, this, [this](int v) {
        Label23_->setText(QStringLiteral("BASE:  %1").arg(v));
    });
}

void keyboard::buildControls()
{
    meterBar_ = new MeterBar(this);
    meterBar_->move(layout::meterBar.topLeft());
    // The meter bar lets clicks through to whatever lies beneath it.
    meterBar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    meterBar_->setTwips(0, layout::meterHeightTwips);

    for (int i = 0; i < 2; ++i) {
        auto *lamp = new Lamp(this);
        lamp->setObjectName(QStringLiteral("Picture1(%1)").arg(i));
        lamp->setGeometry(i == 0 ? layout::light0 : layout::light1);
        Picture1_[static_cast<std::size_t>(i)] = lamp;
    }

    Imvol_ = new MuteIcon(this);
    Imvol_->setGeometry(layout::muteIcon);
    connect(Imvol_, &MuteIcon::clicked, this, &keyboard::Imvol_Click);
    // Any pointer movement the mute icon reports stops the echo, not only a click.
    connect(Imvol_, &MuteIcon::pointerMoved, this, [this] {
        controller_.stopEcho();
    });
    Line20_ = new StrikeLine(this);
    // The strike line covers the mute icon exactly and starts hidden.
    Line20_->setGeometry(layout::muteIcon);
    Line20_->hide();

    Command3_ = panelButton("Command3", QStringLiteral("הפסק-הד"),
            QStringLiteral("השתקת כל הצלילים"), layout::stopEcho);
    connect(Command3_, &QPushButton::clicked, this, &keyboard::Command3_Click);

    // The notes button opens and closes the notes board; "?" beside it shows the key chart.
    Command23_ = panelButton("Command23", QStringLiteral("תוים "), QStringLiteral("לוח - תוים "),
            layout::notesButton);
    connect(Command23_, &QPushButton::clicked, this, [this] {
        // onNotesButton is optional; without it the button only gives the focus back.
        if (onNotesButton)
            onNotesButton();
        focusBack();
    });
    Command29_ = panelButton(
            "Command29", QStringLiteral("?"), QStringLiteral("תרשים תוים"), layout::chartButton);
    Command29_->hide();

    // The recorder: record and stop share a place; play; repeat box; save and load.
    Command4_ = panelButton("Command4", QStringLiteral("הקלט"), QStringLiteral("התחל / הפסק הקלטה"),
            layout::recordButton);
    // Stop has the same place as record and starts hidden, so only one of the two shows.
    Command5_ = panelButton("Command5", QStringLiteral("הפסק"), QStringLiteral("התחל / הפסק הקלטה"),
            layout::recordButton);
    Command5_->hide();
    Command2_ = panelButton("Command2", QStringLiteral("נגן"), QStringLiteral("התחל / הפסק ניגון"),
            layout::playButton);
    Command30_ = panelButton("Command30", QStringLiteral("שמור"),
            QStringLiteral("שמור הקלטה כקובץ"), layout::saveButton);
    Command31_ = panelButton("Command31", QStringLiteral("טען"), QStringLiteral("טען קובץ  לניגון"),
            layout::loadButton);
    Check1_ = new QCheckBox(this);
    Check1_->setObjectName(QStringLiteral("Check1"));
    Check1_->setToolTip(QStringLiteral("ניגון בלולאה"));
    Check1_->setGeometry(layout::repeatBox);
    Check1_->setFocusPolicy(Qt::NoFocus);
    auto *indicator = new Lamp(this);
    indicator->setObjectName(QStringLiteral("Shape5"));
    indicator->setColour(QColor(255, 0, 0));
    indicator->setGeometry(layout::recordingLight);
    indicator->hide();
    Shape5_ = indicator;

    // The tune buttons read #1..#3 for index 0..2, and each click passes its index to
    // TuneButton_Click.
    for (int i = 0; i < 3; ++i) {
        QPushButton *tune = panelButton(tuneButtonNames[static_cast<std::size_t>(i)],
                QStringLiteral("#%1").arg(i + 1), QStringLiteral("מנגינה %1").arg(i + 1),
                layout::tuneButton(i));
        connect(tune, &QPushButton::clicked, this, [this, i] {
            TuneButton_Click(i);
        });
        Command26_[static_cast<std::size_t>(i)] = tune;
    }
}

QPushButton *keyboard::panelButton(
        const char *name, const QString &caption, const QString &tip, const QRect &where)
{
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setGeometry(where);
    b->setFocusPolicy(Qt::NoFocus);
    // The captions are Hebrew, so each button runs right to left, while the window itself is kept
    // left to right.
    b->setLayoutDirection(Qt::RightToLeft);
    b->setStyleSheet(panelButtonStyle(idleButton));
    QFont f = b->font();
    f.setPixelSize(9);
    f.setBold(true);
    b->setFont(f);
    return b;
}

void keyboard::buildPercussion()
{
    for (int i = 0; i < 12; ++i) {
        // Twelve pads captioned F1..F12; each takes its object name from percussionKeys at the
        // same index.
        auto *b = new QPushButton(QStringLiteral("F%1").arg(i + 1), this);
        b->setObjectName(QString::fromLatin1(percussionKeys[static_cast<std::size_t>(i)].button));
        b->setGeometry(layout::percussionRect(i));
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(QStringLiteral("תוף"));
        b->setStyleSheet(
                QStringLiteral("QPushButton { color: #f6e7b0; font-size: 9px; font-weight: bold; "
                               "border: 1px solid #0c0505;"
                               " border-radius: 4px; background: qlineargradient(x1:0, y1:0, x2:0, "
                               "y2:1, stop:0 #5a2a2a,"
                               " stop:1 #2a0f0f); }"
                               "QPushButton:pressed { background: #7a3a2a; color: #ffffff; }"));
        // A drum sounds when the pad goes down and is released when it comes up.
        connect(b, &QPushButton::pressed, this, [this, i] {
            PercussionPress(i);
        });
        connect(b, &QPushButton::released, this, [this, i] {
            controller_.releaseDrum(i);
        });
        percussion_[static_cast<std::size_t>(i)] = b;
    }
}

void keyboard::load()
{
    // The captions show the current volume value and the controller's tempo and bass.
    Label25_->setText(QStringLiteral("VOL:  %1").arg(vol_->value()));
    Label24_->setText(QStringLiteral("TEMP:  %1").arg(controller_.tempo()));
    Label23_->setText(QStringLiteral("BASE:  %1").arg(controller_.bass()));

    const QImage design(QStringLiteral(":/kalidon/skins/organ0.png"));
    // The window is shaped from the same design image that then becomes its background.
    ShapeWindow(*this, design, organKeyColour);
    setBackgroundPicture(QPixmap::fromImage(design));
    SelectSkin(0);

    // Sets channel 0, bass 20 and volume 100, then runs the preset 0 handler as if it had been
    // clicked.
    organ_.currentChannel = 0;
    controller_.setBass(20);
    controller_.setVolume(100);
    Command1_Click(0);
}

void keyboard::unload()
{
    controller_.shutdown();
}

void keyboard::closeEvent(QCloseEvent *event)
{
    // The controller is shut down at close, even though the widget itself may live on; the
    // destructor calls unload() as well.
    unload();
    QWidget::closeEvent(event);
}

void keyboard::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Listeners get moved() only after the base class has handled the move.
    emit moved();
}

void keyboard::setBackgroundPicture(const QPixmap &picture)
{
    background_ = picture;
    update();
}

void keyboard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Without a skin picture the window is filled with plain dark red, so it is never left
    // unpainted.
    if (background_.isNull())
        p.fillRect(rect(), QColor(60, 20, 20));
    else
        p.drawPixmap(0, 0, background_);
}

void keyboard::focusBack()
{
    Command25_->setFocus();
}

} // namespace kalidon
