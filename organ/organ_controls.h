#pragma once

#include "organ/layout.h"
#include "organ/organ_window_names.h"

#include <QRect>
#include <QString>
#include <QWidget>

#include <array>
#include <cstddef>

namespace kalidon {

// What a control of the organ window is, which says how the window builds it.
enum class ControlKind {
    PanelButton, // a small light-blue button on the rail, with a Hebrew caption
    Slider, // a vertical slider in a well
    Display, // green or gold text on the display, set as the organ changes
    Symbol, // "?", "!" or "+": a bold light symbol that lights under the pointer
    Picture, // a picture that answers a click (the mixer and effects icons, the logo)
    WebLink, // the maker's address, lit under the pointer
    Shape, // drawn by the window: the lamps, the meter, the mute icon and its stroke
    RoundButton, // the power button
    CheckBox, // the repeat box
    Selector, // the skin strip and its "*"
    Unseen, // takes the keyboard focus after commands
};

// One control: its kind, its place, its caption and its tooltip (Hebrew; empty for none).
// The objectName is the control's original name, from organ_window_names.h.
struct OrganControlRow
{
    OrganControl control;
    ControlKind kind;
    QRect where;
    const char *caption;
    const char *tooltip;
};

// The organ window's single controls, each where the layout puts it. The rows (keys, presets
// and their numbers, lights, skin labels, tune buttons, drum pads) are placed by the layout's
// functions.
inline constexpr std::array organControls{
        OrganControlRow{
                OrganControl::FocusButton, ControlKind::Unseen, layout::focusButton, "", ""},
        OrganControlRow{OrganControl::StatusLine, ControlKind::Display, layout::statusLine, "", ""},
        OrganControlRow{
                OrganControl::VolumeSlider, ControlKind::Slider, layout::volRect, "", "עוצמה"},
        OrganControlRow{OrganControl::TempoSlider, ControlKind::Slider, layout::temRect, "",
                "מהירות הניגון"},
        OrganControlRow{
                OrganControl::BassSlider, ControlKind::Slider, layout::bassRect, "", "גובה הצליל"},
        OrganControlRow{
                OrganControl::VolumeCaption, ControlKind::Display, layout::volCaption, "", ""},
        OrganControlRow{
                OrganControl::TempoCaption, ControlKind::Display, layout::temCaption, "", ""},
        OrganControlRow{
                OrganControl::BassCaption, ControlKind::Display, layout::bassCaption, "", ""},
        OrganControlRow{
                OrganControl::VolumeNumber, ControlKind::Display, layout::volumeNumber, "", ""},
        OrganControlRow{OrganControl::StopEcho, ControlKind::PanelButton, layout::stopEcho,
                "הפסק-הד", "השתקת כל הצלילים"},
        OrganControlRow{OrganControl::NotesButton, ControlKind::PanelButton, layout::notesButton,
                "תוים ", "לוח - תוים "},
        OrganControlRow{OrganControl::ChartButton, ControlKind::PanelButton, layout::chartButton,
                "?", "תרשים תוים"},
        // Record and stop share a place; one shows at a time.
        OrganControlRow{OrganControl::Record, ControlKind::PanelButton, layout::recordButton,
                "הקלט", "התחל / הפסק הקלטה"},
        OrganControlRow{OrganControl::StopRecording, ControlKind::PanelButton, layout::recordButton,
                "הפסק", "התחל / הפסק הקלטה"},
        OrganControlRow{OrganControl::Play, ControlKind::PanelButton, layout::playButton, "נגן",
                "התחל / הפסק ניגון"},
        OrganControlRow{OrganControl::Save, ControlKind::PanelButton, layout::saveButton, "שמור",
                "שמור הקלטה כקובץ"},
        OrganControlRow{OrganControl::Load, ControlKind::PanelButton, layout::loadButton, "טען",
                "טען קובץ  לניגון"},
        OrganControlRow{OrganControl::RepeatBox, ControlKind::CheckBox, layout::repeatBox, "",
                "ניגון בלולאה"},
        OrganControlRow{
                OrganControl::RecordingLight, ControlKind::Shape, layout::recordingLight, "", ""},
        OrganControlRow{OrganControl::MuteIcon, ControlKind::Shape, layout::muteIcon, "", ""},
        OrganControlRow{OrganControl::StrikeLine, ControlKind::Shape, layout::muteIcon, "", ""},
        OrganControlRow{OrganControl::MeterBar, ControlKind::Shape, layout::meterBar, "", ""},
        OrganControlRow{
                OrganControl::SkinStrip, ControlKind::Selector, layout::skinStrip, "", "SKINS"},
        OrganControlRow{OrganControl::DefaultSkinLabel, ControlKind::Selector, layout::skinLabel[0],
                "*", "קביעת רקע המקור לקלידון"},
        OrganControlRow{OrganControl::MixerOpenIcon, ControlKind::Picture, layout::mixerIcon, "",
                "מיקסר הערוצים"},
        OrganControlRow{OrganControl::MixerCloseIcon, ControlKind::Picture, layout::mixerIcon, "",
                "מיקסר הערוצים"},
        OrganControlRow{OrganControl::OptionsLabel, ControlKind::Symbol, layout::optionsLabel, "+",
                "אפשרויות מתקדמות"},
        OrganControlRow{
                OrganControl::HelpLabel, ControlKind::Symbol, layout::helpLabel, "?", "עזרה"},
        OrganControlRow{
                OrganControl::AboutLabel, ControlKind::Symbol, layout::aboutLabel, "!", "אודות"},
        OrganControlRow{OrganControl::MakerLink, ControlKind::WebLink, layout::makerLink, "",
                "להורדת תוכנות נוספות"},
        OrganControlRow{OrganControl::FlashingLink, ControlKind::WebLink, layout::flashingLink, "",
                "!להורדת תוכנת נוספות - לחץ כאן"},
        OrganControlRow{OrganControl::LinkPlate, ControlKind::Shape, layout::linkPlate, "", ""},
        OrganControlRow{
                OrganControl::Logo, ControlKind::Picture, layout::logo, "", "קלידון גירסה 4.0"},
        OrganControlRow{OrganControl::WebButton, ControlKind::PanelButton, layout::webButton,
                "אינטרנט", "גלישה לאתר קלידון באינטרנט"},
        OrganControlRow{OrganControl::EffectsIcon, ControlKind::Picture, layout::effectsIcon, "",
                "מטרונום האפקטים"},
        OrganControlRow{OrganControl::EffectsOnIcon, ControlKind::Picture, layout::effectsIcon, "",
                "מטרונום האפקטים"},
        OrganControlRow{OrganControl::PowerButton, ControlKind::RoundButton, layout::powerButton,
                "", "כיבוי"},
        OrganControlRow{OrganControl::MinimiseButton, ControlKind::PanelButton,
                layout::minimiseButton, "מזער", "מיזעור התוכנה"},
        OrganControlRow{OrganControl::OptionsButton, ControlKind::PanelButton,
                layout::optionsButton, "אפשרויות", "אפשרויות, עזרה ואודות"},
};

namespace detail {
constexpr std::size_t specIndex(OrganControl control)
{
    for (std::size_t i = 0; i < organControls.size(); ++i) {
        if (organControls[i].control == control)
            return i;
    }
    return organControls.size();
}
} // namespace detail

// The row of a single control; a control without one does not compile.
template <OrganControl control>
constexpr const OrganControlRow &specOf()
{
    constexpr std::size_t i = detail::specIndex(control);
    static_assert(i < organControls.size(), "every single control has its row");
    return organControls[i];
}

inline QString captionOf(const OrganControlRow &row)
{
    return QString::fromUtf8(row.caption);
}

inline QString tooltipOf(const OrganControlRow &row)
{
    return QString::fromUtf8(row.tooltip);
}

// Gives a new control its name, place and tooltip from its row.
template <class Widget>
Widget *place(Widget *widget, const OrganControlRow &row)
{
    widget->setObjectName(nameOf(row.control));
    widget->setGeometry(row.where);
    if (*row.tooltip != '\0')
        widget->setToolTip(tooltipOf(row));
    return widget;
}

} // namespace kalidon
