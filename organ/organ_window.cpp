/*
 * Builds the organ window, a fixed-size, frameless, left-to-right panel on which keys, preset and
 * drum buttons, sliders, lamps and recorder buttons sit at layout positions over a skin picture.
 * Each control is named from organ_window_names.h. Widget signals go to the controller, the
 * playing rules or the window's own handlers, and the organ's key and meter signals repaint the
 * matching widgets. The constructor builds every control, then wires the controller, creates the
 * application-wide keyboard filter and loads last. The destructor drops that filter before
 * unloading, and closing unloads too. Painting keeps the skin inside the outline taken from the
 * design picture.
 */
#include "organ/organ_window.h"

#include "organ/key_codes.h"
#include "organ/layout.h"
#include "organ/organ_controls.h"
#include "organ/organ_key.h"
#include "organ/organ_keyboard.h"
#include "organ/organ_window_names.h"
#include "organ/panel_widgets.h"
#include "shell/region.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>
#include <QWindow>

namespace kalidon {

// Small panel buttons: light blue idle, red while active.
QString panelButtonStyle(const QColor &background)
{
    // Only the background colour varies; pressed darkens it by a factor of 115, so idleButton
    // (192,192,255) presses to about (167,167,222), and a disabled button greys only its text.
    return QStringLiteral("QPushButton { background: %1; color: #101040; border: 1px solid #2a1010;"
                          " border-radius: 3px; padding: 0px; }"
                          "QPushButton:pressed { background: %2; }"
                          "QPushButton:disabled { color: #6a6a8a; }")
            .arg(background.name(), background.darker(115).name());
}

// Shared with the preset handler: the selected preset red, the others dark blue.
QString presetStyle(const QColor &c)
{
    // Only the background varies; a pressed preset keeps its colour and shows a white border
    // instead.
    return QStringLiteral(
            "QPushButton { background: %1; border: 1px solid #0a0505; border-radius: 2px; }"
            "QPushButton:pressed { border-color: #ffffff; }")
            .arg(c.name());
}

namespace {
// A bold, centred label at the row's place, with its font size set in pixels to match the panel's
// fixed pixel geometry.
QLabel *makeLabel(QWidget *parent, const OrganControlRow &row, int pixelSize, const char *colour)
{
    auto *label = place(new QLabel(parent), row);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: %1;").arg(QLatin1String(colour)));
    return label;
}

// The handle's negative side margins make it wider than the 4-pixel groove, and both pages are
// transparent, so the skin shows above and below the thumb.
const char *sliderStyle =
        "QSlider::groove:vertical { background: #120707; width: 4px; border-radius: 2px; margin: "
        "4px 0; }"
        "QSlider::add-page:vertical, QSlider::sub-page:vertical { background: transparent; }"
        "QSlider::handle:vertical { height: 9px; margin: 0 -6px; border-radius: 3px;"
        " border: 1px solid #3a2408;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #fff6d8, stop:0.5 #e2c479, "
        "stop:1 #a8843a); }";
} // namespace

OrganWindow::OrganWindow(OrganController &controller, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Window),
      controller_(controller),
      organ_(controller_.organ()),
      playing_(controller_.playing())
{
    setObjectName(nameOf(OrganControl::Window));
    setWindowTitle(QStringLiteral("קלידון"));
    // The panel is a picture with controls at fixed places; it must not mirror.
    setLayoutDirection(Qt::LeftToRight);
    // Every control is placed at absolute layout coordinates, so the window never resizes.
    setFixedSize(layout::windowWidthPx, layout::windowHeightPx);
    setFocusPolicy(Qt::StrongFocus);
    // Pointer moves over the background put the links' looks back at rest.
    setMouseTracking(true);

    buildKeys();
    buildPresets();
    buildSliders();
    buildControls();
    buildPercussion();
    buildSkinSelector();
    buildRecorder();
    buildLinks();
    // Space from the controller clicks the notes button, so it takes the same path as a mouse
    // click, focusBack included; notesButton_ must already exist, so this follows buildControls.
    connect(&controller_, &OrganController::spacePressed, notesButton_, &QPushButton::click);

    // Takes the keyboard focus after commands, so computer-keyboard playing goes on.
    focusButton_ = place(new QPushButton(this), specOf<OrganControl::FocusButton>());
    focusButton_->setFlat(true);

    // Only the key whose state changed is repainted.
    connect(&organ_, &Organ::keyChanged, this, [this](int index) {
        keys_[index]->update();
    });
    // Each new level sets the bar and restarts the fall timer, so its 200 ms ticks begin only
    // after the latest level arrives.
    connect(&organ_, &Organ::meterChanged, this, [this](double twips) {
        meterBar_->setTwips(twips, layout::meterHeightTwips);
        meterFall_.start();
    });

    connectController();
    meterFall_.setObjectName(nameOf(OrganControl::MeterTimer));
    meterFall_.setInterval(200);
    connect(&meterFall_, &QTimer::timeout, this, &OrganWindow::onMeterTick);

    // Made after every control exists and before load. It installs itself on the whole
    // application, so from here on every key event in the program passes through it.
    keyboard_ = std::make_unique<OrganKeyboard>(*this, playing_);
    // Ticking the repeat box first asks how many times to play.
    repeatBox_->installEventFilter(this);
    // Runs last, so captions, skin and outline go onto widgets that already exist.
    load();
}

OrganWindow::~OrganWindow()
{
    // No key reaches the organ while it goes.
    keyboard_.reset();
    unload();
}

void OrganWindow::buildKeys()
{
    using namespace layout;
    // White keys first so the black keys lie over them.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < keyCount; ++i) {
            const bool black = isBlackKey(i);
            // Pass 0 keeps only white keys and pass 1 only black ones; later siblings are stacked
            // above earlier ones, so a black key also gets the pointer where it overlaps a white
            // key.
            if (black != (pass == 1))
                continue;
            auto *k = new OrganKey(i, organ_, this);
            k->setObjectName(nameOf(OrganControl::Key, i));
            // Black keys share one size; a white key's width is looked up by its index.
            k->setGeometry(black ? twipsRect(keyLeft[i], keyTop, blackKeyWidth, blackKeyHeight)
                                 : twipsRect(keyLeft[i], keyTop, whiteKeyWidth(i), whiteKeyHeight));
            // Only presses use the sender's index; moves and releases drop it and pass just the
            // global position on, so the handlers decide which key is under the pointer.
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
            // Slots are filled by key index rather than creation order, so after both passes every
            // slot holds its key.
            keys_[static_cast<std::size_t>(i)] = k;
        }
    }
}

void OrganWindow::buildPresets()
{
    using namespace layout;
    // Preset i shows channel i + 1 in its tooltip and numbered label, and each preset starts in
    // the idle colour.
    for (int i = 0; i < 16; ++i) {
        auto *b = new QPushButton(this);
        b->setObjectName(nameOf(OrganControl::Preset, i));
        b->setGeometry(twipsRect(presetLeft(i), presetTop(i), presetSize, presetSize));
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(QStringLiteral("Channel %1").arg(i + 1));
        b->setStyleSheet(presetStyle(presetIdle));
        connect(b, &QPushButton::clicked, this, [this, i] {
            onPresetClicked(i);
        });
        presets_[static_cast<std::size_t>(i)] = b;
        // The numbers are labels, not paint in the skin, so a skin of the user's own has them.
        auto *number = new PresetNumber(i + 1, this);
        number->setObjectName(nameOf(OrganControl::PresetNumber, i));
        number->setGeometry(presetNumber(i));
    }
    statusLine_ = makeLabel(this, specOf<OrganControl::StatusLine>(), 13, "#7dffb0");
}

void OrganWindow::buildSliders()
{
    auto slider = [this](const OrganControlRow &row, int top, int bottom, int value) {
        auto *s = place(new QSlider(Qt::Vertical, this), row);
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
    // For example, volume (127 at top, 0 at bottom) gets range 0..127 uninverted, and tempo (30 at
    // top, 1 at bottom) gets 1..30 uninverted. Bass (0 at top, 65 at bottom) gets 0..65 inverted,
    // so 0 sits at the top, and the wheel and arrow keys move it the way it looks.
    volumeSlider_ = slider(specOf<OrganControl::VolumeSlider>(), 127, 0, controller_.volume());
    tempoSlider_ = slider(specOf<OrganControl::TempoSlider>(), 30, 1, controller_.tempo());
    bassSlider_ = slider(specOf<OrganControl::BassSlider>(), 0, 65, controller_.bass());
    // Tempo and bass take effect when the thumb is let go; volume follows the thumb.
    tempoSlider_->setTracking(false);
    bassSlider_->setTracking(false);

    volumeCaption_ = makeLabel(this, specOf<OrganControl::VolumeCaption>(), 8, "#f6e7b0");
    tempoCaption_ = makeLabel(this, specOf<OrganControl::TempoCaption>(), 8, "#f6e7b0");
    bassCaption_ = makeLabel(this, specOf<OrganControl::BassCaption>(), 8, "#f6e7b0");
    volumeNumber_ = makeLabel(this, specOf<OrganControl::VolumeNumber>(), 11, "#7dffb0");

    connect(volumeSlider_, &QSlider::valueChanged, this, &OrganWindow::onVolumeMoved);
    connect(tempoSlider_, &QSlider::valueChanged, this, &OrganWindow::onTempoMoved);
    // sliderMoved still fires during a drag with tracking off, so the caption follows the thumb
    // while the value is only applied on release.
    connect(tempoSlider_, &QSlider::sliderMoved, this, [this](int v) {
        tempoCaption_->setText(QStringLiteral("TEMP:  %1").arg(v));
    });
    connect(bassSlider_, &QSlider::valueChanged, this, &OrganWindow::onBassMoved);
    // The same as tempo: the caption follows the drag, and the value follows the release.
    connect(bassSlider_, &QSlider::sliderMoved, this, [this](int v) {
        bassCaption_->setText(QStringLiteral("BASE:  %1").arg(v));
    });
}

void OrganWindow::buildControls()
{
    meterBar_ = new MeterBar(this);
    meterBar_->setObjectName(nameOf(OrganControl::MeterBar));
    // It keeps its own size.
    meterBar_->move(specOf<OrganControl::MeterBar>().where.topLeft());
    // Clicks pass through the bar to the window beneath it.
    meterBar_->setAttribute(Qt::WA_TransparentForMouseEvents);
    // Starts empty: a level of 0 against the full meter height.
    meterBar_->setTwips(0, layout::meterHeightTwips);

    for (int i = 0; i < 2; ++i) {
        auto *lamp = new Lamp(this);
        lamp->setObjectName(nameOf(OrganControl::Light, i));
        lamp->setGeometry(i == 0 ? layout::light0 : layout::light1);
        lights_[static_cast<std::size_t>(i)] = lamp;
    }

    muteIcon_ = place(new MuteIcon(this), specOf<OrganControl::MuteIcon>());
    connect(muteIcon_, &MuteIcon::clicked, this, &OrganWindow::onMuteClicked);
    // Any pointer move over the mute icon stops the echo, not only a click.
    connect(muteIcon_, &MuteIcon::pointerMoved, this, [this] {
        controller_.stopEcho();
    });
    strikeLine_ = place(new StrikeLine(this), specOf<OrganControl::StrikeLine>());
    strikeLine_->hide();

    stopEchoButton_ = panelButton(specOf<OrganControl::StopEcho>());
    connect(stopEchoButton_, &QPushButton::clicked, this, &OrganWindow::onStopEchoClicked);

    // The notes button opens and closes the notes board; "?" beside it shows the key chart.
    notesButton_ = panelButton(specOf<OrganControl::NotesButton>());
    // After asking for the board, focus returns to the focus button, so a click here does not
    // leave the keyboard on the button.
    connect(notesButton_, &QPushButton::clicked, this, [this] {
        emit notesRequested();
        focusBack();
    });
    chartButton_ = panelButton(specOf<OrganControl::ChartButton>());
    // Hidden until showNotesOpen shows it while the board is open.
    chartButton_->hide();
    connect(chartButton_, &QPushButton::clicked, this, &OrganWindow::chartRequested);

    // The recorder: record and stop share a place; play; repeat box; save and load.
    recordButton_ = panelButton(specOf<OrganControl::Record>());
    stopRecordingButton_ = panelButton(specOf<OrganControl::StopRecording>());
    stopRecordingButton_->hide();
    playButton_ = panelButton(specOf<OrganControl::Play>());
    saveButton_ = panelButton(specOf<OrganControl::Save>());
    loadButton_ = panelButton(specOf<OrganControl::Load>());
    repeatBox_ = place(new QCheckBox(this), specOf<OrganControl::RepeatBox>());
    repeatBox_->setFocusPolicy(Qt::NoFocus);
    auto *indicator = place(new Lamp(this), specOf<OrganControl::RecordingLight>());
    indicator->setColour(QColor(255, 0, 0));
    indicator->hide();
    recordingLight_ = indicator;

    for (int i = 0; i < 3; ++i) {
        // Tune buttons use the general panelButton form, with names from tuneButtonNames and
        // captions #1 to #3, because their places come from layout::tuneButton rather than from a
        // control row.
        QPushButton *tune = panelButton(tuneButtonNames[static_cast<std::size_t>(i)],
                QStringLiteral("#%1").arg(i + 1), QStringLiteral("מנגינה %1").arg(i + 1),
                layout::tuneButton(i));
        connect(tune, &QPushButton::clicked, this, [this, i] {
            onTuneClicked(i);
        });
        tuneButtons_[static_cast<std::size_t>(i)] = tune;
    }
}

QPushButton *OrganWindow::panelButton(const OrganControlRow &row)
{
    // Takes the object name, caption, tooltip and rectangle from the control's row and hands them
    // to the general form.
    return panelButton(objectNameOf(row.control), captionOf(row), tooltipOf(row), row.where);
}

QPushButton *OrganWindow::panelButton(
        const char *name, const QString &caption, const QString &tip, const QRect &where)
{
    // Every panel button gets the same look: the idle colour, a bold 9-pixel font, right-to-left
    // text direction inside the left-to-right window, and no keyboard focus.
    auto *b = new QPushButton(caption, this);
    b->setObjectName(QString::fromLatin1(name));
    b->setToolTip(tip);
    b->setGeometry(where);
    b->setFocusPolicy(Qt::NoFocus);
    b->setLayoutDirection(Qt::RightToLeft);
    b->setStyleSheet(panelButtonStyle(idleButton));
    QFont f = b->font();
    f.setPixelSize(9);
    f.setBold(true);
    b->setFont(f);
    return b;
}

void OrganWindow::buildPercussion()
{
    for (int i = 0; i < 12; ++i) {
        // Pad i is captioned F(i + 1), matching the function keys F1 to F12 that the keyboard
        // filter counts as playing keys.
        auto *b = new QPushButton(QStringLiteral("F%1").arg(i + 1), this);
        b->setObjectName(QString::fromLatin1(drumPadNames[static_cast<std::size_t>(i)]));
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
            onDrumPressed(i);
        });
        // A release goes straight to the controller, while a press goes through onDrumPressed.
        connect(b, &QPushButton::released, this, [this, i] {
            controller_.releaseDrum(i);
        });
        percussion_[static_cast<std::size_t>(i)] = b;
    }
}

void OrganWindow::load()
{
    // The captions start from the controller's current values, before any slider is moved.
    volumeCaption_->setText(QStringLiteral("VOL:  %1").arg(controller_.volume()));
    tempoCaption_->setText(QStringLiteral("TEMP:  %1").arg(controller_.tempo()));
    bassCaption_->setText(QStringLiteral("BASE:  %1").arg(controller_.bass()));

    // The outline is the 1x design's, in the window's own pixels at any screen density.
    const QImage design(QStringLiteral(":/kalidon/skins/organ0.png"));
    // ShapeWindow takes the outline from the design picture, with organKeyColour marking what is
    // cut away. It is kept in outline_ for paintEvent, so it must exist before a skin sets the
    // background.
    outline_ = ShapeWindow(*this, design, organKeyColour);
    selectSkin(0);

    // The controller loads only after the skin is selected and every widget its signals reach
    // exists.
    controller_.load();
}

void OrganWindow::unload()
{
    // Both closing and destruction call this.
    controller_.shutdown();
}

void OrganWindow::closeEvent(QCloseEvent *event)
{
    // The controller is shut down before the default handling accepts the close.
    unload();
    QWidget::closeEvent(event);
}

void OrganWindow::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    // Emitted after the base handling, for whatever follows the window's position.
    emit moved();
}

void OrganWindow::setBackgroundPicture(const QPixmap &picture)
{
    background_ = picture;
    update();
}

void OrganWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // With no skin picture, the whole rectangle is filled dark red; otherwise the picture is
    // painted only inside the outline.
    if (background_.isNull())
        p.fillRect(rect(), QColor(60, 20, 20));
    else
        PaintInside(p, outline_, background_);
}

void OrganWindow::focusBack()
{
    // The flat focus button made in the constructor takes the focus; it has no click handler of
    // its own connected here.
    focusButton_->setFocus();
}

} // namespace kalidon
