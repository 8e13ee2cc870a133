/*
 * Builds and runs the mixer window: a frameless, fixed-size widget whose shape and background both
 * come from one picture, holding an instrument list, a device list, play, mute and close buttons,
 * a key strip, a bender and an animation. Every sound goes through cmd_; instrument choices and
 * the play button sound the one preview note, tracked by previewSounding_, so that the next
 * preview, the destructor or mute ends it. The output's device changes either from a row the user
 * selects or from refreshDevices, which silences the row handler while it refills and then
 * switches explicitly. Mouse presses that reach the window itself drive drag_.
 */
#include "mixer/mixer_window.h"

#include "common/twips.h"
#include "mixer/frame_animation.h"
#include "mixer/instruments.h"
#include "mixer/mixer_names.h"
#include "mixer/strip_scales.h"
#include "mixer/strips.h"
#include "shell/picture.h"
#include "shell/region.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace kalidon {

namespace {
// ShapeWindow and WindowPicture both get this colour, so the outline and the background are cut
// from the picture by the same rule.
constexpr QRgb mixerKeyColour = qRgb(255, 255, 0);
// Previews and the play button share this note, so a single note-off in stopPreview ends whichever
// of them sounded last.
constexpr int previewNote = 60;

// The device list as the output layer fills it: a name per entry, the device in its data.
struct DeviceRows
{
    QListWidget *list;

    void clear() { list->clear(); }

    // The device's identifier is kept in Qt::UserRole, and refreshDevices and onDeviceRowChanged
    // read it back with toInt to switch.
    void addItem(const QString &name, const QVariant &device)
    {
        auto *item = new QListWidgetItem(name, list);
        item->setData(Qt::UserRole, device);
    }
};

// Bold 11-pixel yellow text, centred in where, on a transparent background so the window picture
// shows behind it.
QLabel *title(QWidget *parent, const QString &name, const QString &text, const QRect &where)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(name);
    label->setGeometry(where);
    label->setAlignment(Qt::AlignCenter);
    QFont f = label->font();
    f.setPixelSize(11);
    f.setBold(true);
    label->setFont(f);
    label->setStyleSheet(QStringLiteral("color: rgb(255,255,0); background: transparent;"));
    return label;
}

QPushButton *button(QWidget *parent,
        const QString &name,
        const QString &caption,
        const QString &tip,
        const QRect &where)
{
    auto *b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setGeometry(where);
    b->setToolTip(tip);
    QFont f = b->font();
    f.setPixelSize(10);
    b->setFont(f);
    b->setStyleSheet(QStringLiteral(
            "QPushButton { background: rgb(192,192,255); color: black; border: 1px solid #303060;"
            " border-radius: 3px; padding: 0; }"
            "QPushButton:pressed { background: rgb(150,150,230); }"));
    return b;
}
} // namespace

MixerWindow::MixerWindow(midi::MidiOutput &out,
        std::function<int()> volume,
        const QString &animationFile,
        QWidget *parent,
        Use use)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint),
      cmd_(out),
      volume_(std::move(volume))
{
    setObjectName(mixer_names::window);
    setWindowTitle(QStringLiteral("מיקסר - קלידון"));
    setFixedSize(px(4440), px(1995));
    buildControls();

    // The outline comes from the window's picture, which then shows as its background.
    const QImage picture(QStringLiteral(":/kalidon/mixer/mixer.png"));
    // The outline region is also kept, because paintEvent paints the background only inside it.
    outline_ = ShapeWindow(*this, picture, mixerKeyColour);
    // A Picture window skips this step, so building one never switches the MIDI output.
    if (use == Use::Playing)
        refreshDevices();
    background_ = WindowPicture(
            ShippedImage(QStringLiteral(":/kalidon/mixer/mixer.png")), mixerKeyColour);
    // An empty name or a missing file leaves the animation without frames; the rest of the window
    // is built all the same.
    animation_->load(animationFile);
}

MixerWindow::~MixerWindow()
{
    // Notes this window started end with it, whatever closed it.
    stopPreview();
}

void MixerWindow::buildControls()
{
    // The device list and its play button lie below the visible area; the list comes first
    // in the tab order and so holds the focus.
    devices_ = new QListWidget(this);
    devices_->setObjectName(mixer_names::devices);
    devices_->setGeometry(twipsRect(840, 3120, 1875, 1200));
    title(this, mixer_names::devicesTitle, QStringLiteral("התקנים"),
            twipsRect(840, 2880, 1875, 195));
    // The signal is connected before any rows exist; during a refill, fillingDevices_ keeps the
    // handler from switching devices.
    connect(devices_, &QListWidget::currentRowChanged, this, &MixerWindow::onDeviceRowChanged);
    auto *play = button(
            this, mixer_names::play, QStringLiteral("נגן"), {}, twipsRect(5640, 2880, 555, 255));
    connect(play, &QPushButton::clicked, this, &MixerWindow::onPlayClicked);

    instruments_ = new QListWidget(this);
    instruments_->setObjectName(mixer_names::instruments);
    instruments_->setGeometry(twipsRect(840, 480, 2055, 1230));
    QFont listFont = instruments_->font();
    listFont.setPixelSize(11);
    instruments_->setFont(listFont);
    instruments_->setStyleSheet(QStringLiteral(
            "QListWidget { background: rgb(192,192,255); color: blue; border: 1px solid #202040; }"
            "QListWidget::item:selected { background: rgb(0,0,160); color: white; }"));
    for (const char16_t *name : instrumentNames)
        instruments_->addItem(QString::fromUtf16(name));
    // A click plays the entry even when it is already selected; the arrow keys play too.
    connect(instruments_, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) {
        onInstrumentChosen(instruments_->row(item));
    });
    connect(instruments_, &QListWidget::currentRowChanged, this, [this](int row) {
        // Mouse buttons are checked because a click changes the row and also emits itemClicked, so
        // without the check the entry would play twice; the row -1 that a cleared list reports is
        // ignored.
        if (QApplication::mouseButtons() == Qt::NoButton && row >= 0)
            onInstrumentChosen(row);
    });
    title(this, mixer_names::instrumentsTitle, QStringLiteral("בחר מתוך 128 צלילים"),
            twipsRect(900, 240, 1995, 195));

    auto *mute = button(this, mixer_names::mute, QStringLiteral("השתק"),
            QStringLiteral("השתק את הצליל שנשמע כעת"), twipsRect(270, 480, 550, 255));
    connect(mute, &QPushButton::clicked, this, &MixerWindow::onMuteClicked);
    auto *close = button(this, mixer_names::close, QStringLiteral("סגור"),
            QStringLiteral("חזרה לקלידון"), twipsRect(270, 1465, 550, 255));
    connect(close, &QPushButton::clicked, this, &MixerWindow::closeClicked);

    // The key strip gets cmd_ and volume_, so its notes use the same output and the same velocity
    // source as the previews.
    keyStrip_ = new KeyStrip(cmd_, volume_, this);
    keyStrip_->setGeometry(twipsRect(3000, 360, 435, 1425));
    title(this, mixer_names::keyStripTitle, QStringLiteral("ניגון"),
            twipsRect(3000, 180, 390, 195));
    bender_ = new BenderStrip(cmd_, this);
    bender_->setGeometry(twipsRect(3600, 360, 615, 1440));
    title(this, mixer_names::benderTitle, QStringLiteral("עירבול"), twipsRect(3600, 180, 660, 195));

    animation_ = new FrameAnimation(this, QPoint(px(280), px(840)));

    // Tab order runs devices, play, instruments, mute, close; the focus starts on the device list
    // below the visible area.
    setTabOrder(devices_, play);
    setTabOrder(play, instruments_);
    setTabOrder(instruments_, mute);
    setTabOrder(mute, close);
    devices_->setFocus();
}

void MixerWindow::refreshDevices()
{
    midi::MidiOutput &out = cmd_.out();
    // fillingDevices_ keeps the clear, the refill and the setCurrentRow below from reaching
    // onDeviceRowChanged; the one switch is made afterwards and, unlike a user's choice, does not
    // forget a failure already reported.
    fillingDevices_ = true;
    DeviceRows rows{devices_};
    out.listDevices(rows);
    QStringList names;
    for (int i = 0; i < devices_->count(); ++i)
        names << devices_->item(i)->text();
    // The entry is chosen from the names just listed; -1 selects no row and no switch follows.
    const int entry = out.entryToReopen(names);
    devices_->setCurrentRow(entry);
    fillingDevices_ = false;
    // Selecting the entry re-opens its device, as a click on it would.
    if (entry >= 0)
        out.switchTo(devices_->item(entry)->data(Qt::UserRole).toInt());
}

void MixerWindow::onDeviceRowChanged(int row)
{
    // Rows selected while refilling are ignored, and so is -1, which an emptied list reports.
    if (fillingDevices_ || row < 0)
        return;
    midi::MidiOutput &out = cmd_.out();
    out.forgetReportedFailure(); // the user's own choice: say again if it fails
    out.switchTo(devices_->item(row)->data(Qt::UserRole).toInt());
}

void MixerWindow::onInstrumentChosen(int entry)
{
    // Entries outside the instrument table are ignored, so a stray row never sends a program
    // change.
    if (entry < 0 || entry >= int(instrumentNames.size()))
        return;
    // One preview at a time: the last one stops before the next is heard.
    stopPreview();
    const int program = programOfEntry(entry);
    // The program change goes before the note-on, so the preview is heard with the new instrument,
    // using the organ's volume as velocity.
    cmd_.programChange(0, 0, program);
    cmd_.noteOn(0, previewNote, volume_());
    previewSounding_ = true;
    // The signal carries the program rather than the list entry; the controller passes it to the
    // organ.
    emit instrumentChosen(program);
}

void MixerWindow::stopPreview()
{
    // A note-off is sent only while a preview is known to sound, so repeated calls, such as the
    // destructor's call after a mute, send nothing.
    if (previewSounding_)
        cmd_.noteOff(0, previewNote);
    previewSounding_ = false;
}

void MixerWindow::onMuteClicked()
{
    // allOff already silences every note, so previewSounding_ is cleared without a note-off, and
    // the key strip is told to forget its held note.
    cmd_.allOff();
    // Everything is silent already; the bend goes back so the organ plays in tune.
    cmd_.pitchBend(0, bendCentre);
    previewSounding_ = false;
    keyStrip_->forgetNote();
}

void MixerWindow::onPlayClicked()
{
    // The same note as a preview, tracked with it so closing the window ends it.
    stopPreview();
    // Velocity here is fixed at 127, not taken from the organ's volume as previews are.
    cmd_.noteOn(0, previewNote, 127);
    previewSounding_ = true;
}

void MixerWindow::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Without a picture, the whole rectangle is filled with a plain colour instead.
    if (background_.isNull())
        p.fillRect(rect(), QColor(70, 20, 25));
    else
        PaintInside(p, outline_, background_);
}

void MixerWindow::keyPressEvent(QKeyEvent *event)
{
    // Esc asks the owner to close the window, as the close button does; other keys get the default
    // handling.
    if (event->key() == Qt::Key_Escape) {
        emit closeClicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void MixerWindow::mousePressEvent(QMouseEvent *event)
{
    drag_.press(event->position().toPoint());
}

void MixerWindow::mouseMoveEvent(QMouseEvent *event)
{
    drag_.moveTo(event->position().toPoint());
}

void MixerWindow::mouseReleaseEvent(QMouseEvent *)
{
    drag_.release();
}

} // namespace kalidon
