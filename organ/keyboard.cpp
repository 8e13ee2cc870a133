#include "organ/keyboard.h"

#include "organ/layout.h"
#include "organ/organ_key.h"
#include "shell/region.h"

#include <QCloseEvent>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QSlider>

namespace kalidon {

namespace {
constexpr QRgb organKeyColour = qRgb(255, 255, 0);
const QColor presetSelected(255, 0, 0);
const QColor presetIdle(0, 0, 192);

QString presetStyle(const QColor &c)
{
    return QStringLiteral("QPushButton { background: %1; border: 1px solid #101010; border-radius: 1px; }"
                          "QPushButton:pressed { border-color: #ffffff; }")
            .arg(c.name());
}

QLabel *makeLabel(QWidget *parent, const char *name, const QRect &where, int pixelSize)
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setGeometry(where);
    QFont f = label->font();
    f.setPixelSize(pixelSize);
    f.setBold(true);
    label->setFont(f);
    return label;
}
} // namespace

keyboard::keyboard(midi::MIDI_OUT &out, const Clock &clock, QWidget *parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::Window), organ_(out, clock, this)
{
    setObjectName(QStringLiteral("keyboard"));
    setWindowTitle(QStringLiteral("קלידון"));
    setFixedSize(layout::windowWidthPx, layout::windowHeightPx);
    setFocusPolicy(Qt::StrongFocus);

    buildKeys();
    buildPresets();
    buildSliders();

    // Takes the keyboard focus after commands, so computer-keyboard playing goes on.
    Command25_ = new QPushButton(this);
    Command25_->setObjectName(QStringLiteral("Command25"));
    Command25_->setGeometry(layout::focusButton);
    Command25_->setFlat(true);

    connect(&organ_, &Organ::keyChanged, this, [this](int index) { keys_[index]->update(); });
    load();
}

keyboard::~keyboard()
{
    unload();
}

void keyboard::buildKeys()
{
    using namespace layout;
    // White keys first so the black keys lie over them.
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < keyCount; ++i) {
            const bool black = isBlackKey(i);
            if (black != (pass == 1))
                continue;
            auto *k = new OrganKey(i, organ_, this);
            k->setGeometry(black ? twipsRect(keyLeft[i], keyTop, blackKeyWidth, blackKeyHeight)
                                 : twipsRect(keyLeft[i], keyTop, whiteKeyWidth(i), whiteKeyHeight));
            connect(k, &OrganKey::pointerDown, this, [this](int index) { keyPointerDown(index); });
            connect(k, &OrganKey::pointerUp, this, [this](int index) { keyPointerUp(index); });
            keys_[static_cast<std::size_t>(i)] = k;
        }
    }
}

void keyboard::buildPresets()
{
    using namespace layout;
    for (int i = 0; i < 16; ++i) {
        auto *b = new QPushButton(this);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        b->setGeometry(twipsRect(presetLeft(i), presetTop(i), presetSize, presetSize));
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(QStringLiteral("Channel %1").arg(i + 1));
        b->setStyleSheet(presetStyle(presetIdle));
        connect(b, &QPushButton::clicked, this, [this, i] { Command1_Click(i); });
        presets_[static_cast<std::size_t>(i)] = b;

        // The number above each button.
        auto *n = new QLabel(QString::number(i + 1), this);
        n->setObjectName(QStringLiteral("Label4(%1)").arg(i));
        n->setGeometry(twipsRect(presetLeft(i) - 45, presetTop(i) - 120, presetSize + 90, 120));
        n->setAlignment(Qt::AlignCenter);
        QFont f = n->font();
        f.setPixelSize(7);
        f.setBold(true);
        n->setFont(f);
        n->setStyleSheet(QStringLiteral("color: #f0e6c8;"));
    }
    Label2_ = makeLabel(this, "Label2", layout::statusLine, 13);
    Label2_->setAlignment(Qt::AlignCenter);
    Label2_->setStyleSheet(QStringLiteral("color: #7dffb0;"));
}

void keyboard::buildSliders()
{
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
        return s;
    };
    vol_ = slider("vol", layout::volRect, 127, 0, 0);
    tem_ = slider("tem", layout::temRect, 30, 1, 1);
    VScroll1_ = slider("VScroll1", layout::bassRect, 0, 65, 20);
    // Tempo and bass take effect when the thumb is let go; volume follows the thumb.
    tem_->setTracking(false);
    VScroll1_->setTracking(false);

    const QString captionStyle = QStringLiteral("color: #f6e7b0;");
    Label25_ = makeLabel(this, "Label25", layout::volCaption, 9);
    Label24_ = makeLabel(this, "Label24", layout::temCaption, 9);
    Label23_ = makeLabel(this, "Label23", layout::bassCaption, 9);
    Label13_ = makeLabel(this, "Label13", layout::volumeNumber, 11);
    for (QLabel *l : {Label25_, Label24_, Label23_})
        l->setStyleSheet(captionStyle), l->setAlignment(Qt::AlignCenter);
    Label13_->setStyleSheet(QStringLiteral("color: #7dffb0;"));
    Label13_->setAlignment(Qt::AlignCenter);

    connect(vol_, &QSlider::valueChanged, this, &keyboard::vol_Change);
    connect(tem_, &QSlider::valueChanged, this, &keyboard::tem_Change);
    connect(tem_, &QSlider::sliderMoved, this,
            [this](int v) { Label24_->setText(QStringLiteral("TEMP:  %1").arg(v)); });
    connect(VScroll1_, &QSlider::valueChanged, this, &keyboard::VScroll1_Change);
    connect(VScroll1_, &QSlider::sliderMoved, this,
            [this](int v) { Label23_->setText(QStringLiteral("BASE:  %1").arg(v)); });
}

void keyboard::load()
{
    Label25_->setText(QStringLiteral("VOL:  %1").arg(vol_->value()));
    Label24_->setText(QStringLiteral("TEMP:  %1").arg(tem_->value()));
    Label23_->setText(QStringLiteral("BASE:  %1").arg(VScroll1_->value()));

    const QImage design(QStringLiteral(":/kalidon/skins/organ0.png"));
    ShapeWindow(*this, design, organKeyColour);
    setBackgroundPicture(QPixmap::fromImage(design));

    organ_.currentChannel = 0;
    organ_.bass = 20;
    organ_.volume = 127;
    vol_->setValue(100);
    Command1_Click(0);
}

void keyboard::unload()
{
    if (unloaded_)
        return;
    unloaded_ = true;
    // Nothing may go on sounding once the organ is gone.
    organ_.ReleaseAllKeys();
}

void keyboard::closeEvent(QCloseEvent *event)
{
    unload();
    QWidget::closeEvent(event);
}

void keyboard::setBackgroundPicture(const QPixmap &picture)
{
    background_ = picture;
    update();
}

void keyboard::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    if (background_.isNull())
        p.fillRect(rect(), QColor(60, 20, 20));
    else
        p.drawPixmap(0, 0, background_);
}

void keyboard::Command1_Click(int preset)
{
    Label2_->setText(QStringLiteral("Channel %1").arg(preset + 1));
    for (int i = 0; i < 16; ++i)
        presets_[static_cast<std::size_t>(i)]->setStyleSheet(presetStyle(i == preset ? presetSelected : presetIdle));
    organ_.SelectPreset(preset);
}

void keyboard::keyPointerDown(int index)
{
    organ_.currentChannel = organ_.savedChannel;
    organ_.PressKey(index);
}

void keyboard::keyPointerUp(int index)
{
    organ_.ReleaseKey(index);
}

void keyboard::vol_Change(int value)
{
    Label25_->setText(QStringLiteral("VOL:  %1").arg(value));
    organ_.volume = value;
    Label13_->setText(QString::number(value));
}

void keyboard::tem_Change(int value)
{
    Label24_->setText(QStringLiteral("TEMP:  %1").arg(value));
    organ_.tempo = value;
}

void keyboard::VScroll1_Change(int value)
{
    Label23_->setText(QStringLiteral("BASE:  %1").arg(value));
    organ_.bass = value;
}

} // namespace kalidon
