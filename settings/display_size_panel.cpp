/*
 * Shows one radio button for each entry in displaySizes, with the saved size checked. A size that
 * would not fit the screen at the size now in effect is greyed out. Picking a button saves the
 * size at once through choose() and rewrites the note below the buttons.
 */
#include "settings/display_size_panel.h"

#include "settings/options_names.h"
#include "shell/display_size.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QScreen>
#include <QVBoxLayout>

namespace kalidon {

DisplaySizePanel::DisplaySizePanel(
        QSettings &settings, int inEffect, QSize available, QWidget *parent)
    : QGroupBox(QStringLiteral("תצוגה: גודל החלונות"), parent),
      settings_(settings),
      inEffect_(inEffect),
      chosen_(LoadDisplaySize(settings))
{
    setObjectName(options_names::displaySection);
    // Read from the right like the sound section above it.
    setLayoutDirection(Qt::RightToLeft);
    // Short: the options window must fit a screen at 200 % too.
    auto *rows = new QVBoxLayout(this);
    rows->setSpacing(2);
    rows->setContentsMargins(6, 4, 6, 4);
    auto *sizes = new QHBoxLayout;
    // If there is no primary screen, the room stays empty and no size is greyed.
    if (available.isEmpty()) {
        if (const QScreen *screen = QGuiApplication::primaryScreen())
            available = screen->availableGeometry().size();
    }
    for (std::size_t i = 0; i < displaySizes.size(); ++i) {
        const int percent = displaySizes[i];
        auto *button = new QRadioButton(QStringLiteral("%1%").arg(percent), this);
        button->setObjectName(options_names::displaySizes[i]);
        button->setChecked(percent == chosen_);
        // A size that does not fit is disabled, except when it is the saved choice, so the checked
        // button is never greyed.
        if (!available.isEmpty() && FittingDisplaySize(percent, inEffect_, available) < percent) {
            button->setEnabled(percent == chosen_);
            button->setToolTip(QStringLiteral("חלון הקלידון בגודל זה גדול מהמסך"));
        }
        // toggled fires for the button that turns off as well as the one that turns on; only the
        // one turning on acts.
        connect(button, &QRadioButton::toggled, this, [this, percent](bool on) {
            if (on)
                choose(percent);
        });
        sizes->addWidget(button);
        choices_[i] = button;
    }
    sizes->addStretch();
    rows->addLayout(sizes);
    note_ = new QLabel(this);
    note_->setObjectName(options_names::displayNote);
    note_->setWordWrap(true);
    rows->addWidget(note_);
    showNote();
}

void DisplaySizePanel::choose(int percent)
{
    // chosen_ is set before the buttons are checked below. A setChecked there that emits toggled
    // comes back here and stops at this test.
    if (percent == chosen_)
        return;
    chosen_ = percent;
    SaveDisplaySize(settings_, percent);
    // Keeps the buttons in step when choose() is called directly, not by a click.
    for (std::size_t i = 0; i < displaySizes.size(); ++i)
        choices_[i]->setChecked(displaySizes[i] == percent);
    showNote();
}

void DisplaySizePanel::showNote()
{
    // The note has one text when the choice matches the size in effect, and another that names the
    // chosen percent.
    note_->setText(chosen_ == inEffect_
                    ? QStringLiteral("שינוי יחול בהפעלה הבאה של קלידון.")
                    : QStringLiteral("קלידון יוצג ב-%1% מההפעלה הבאה שלו.").arg(chosen_));
}

} // namespace kalidon
