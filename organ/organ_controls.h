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
struct OrganControlSpec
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
        OrganControlSpec{
                OrganControl::FocusButton, ControlKind::Unseen, layout::focusButton, "", ""},
        OrganControlSpec{
                OrganControl::StatusLine, ControlKind::Display, layout::statusLine, "", ""},
        OrganControlSpec{
                OrganControl::VolumeSlider, ControlKind::Slider, layout::volRect, "", "עוצמה"},
        OrganControlSpec{OrganControl::TempoSlider, ControlKind::Slider, layout::temRect, "",
                "מהירות הניגון"},
        OrganControlSpec{
                OrganControl::BassSlider, ControlKind::Slider, layout::bassRect, "", "גובה הצליל"},
        OrganControlSpec{
                OrganControl::VolumeCaption, ControlKind::Display, layout::volCaption, "", ""},
        OrganControlSpec{
                OrganControl::TempoCaption, ControlKind::Display, layout::temCaption, "", ""},
        OrganControlSpec{
                OrganControl::BassCaption, ControlKind::Display, layout::bassCaption, "", ""},
        OrganControlSpec{
                OrganControl::VolumeNumber, ControlKind::Display, layout::volumeNumber, "", ""},
        OrganControlSpec{OrganControl::StopEcho, ControlKind::PanelButton, layout::stopEcho,
                "הפסק-הד", "השתקת כל הצלילים"},
        OrganControlSpec{OrganControl::NotesButton, ControlKind::PanelButton, layout::notesButton,
                "תוים ", "לוח - תוים "},
        OrganControlSpec{OrganControl::ChartButton, ControlKind::PanelButton, layout::chartButton,
                "?", "תרשים תוים"},
        // Record and stop share a place; one shows at a time.
        OrganControlSpec{OrganControl::Record, ControlKind::PanelButton, layout::recordButton,
                "הקלט", "התחל / הפסק הקלטה"},
        OrganControlSpec{OrganControl::StopRecording, ControlKind::PanelButton,
                layout::recordButton, "הפסק", "התחל / הפסק הקלטה"},
        OrganControlSpec{OrganControl::Play, ControlKind::PanelButton, layout::playButton, "נגן",
                "התחל / הפסק ניגון"},
        OrganControlSpec{OrganControl::Save, ControlKind::PanelButton, layout::saveButton, "שמור",
                "שמור הקלטה כקובץ"},
        OrganControlSpec{OrganControl::Load, ControlKind::PanelButton, layout::loadButton, "טען",
                "טען קובץ  לניגון"},
        OrganControlSpec{OrganControl::RepeatBox, ControlKind::CheckBox, layout::repeatBox, "",
                "ניגון בלולאה"},
        OrganControlSpec{
                OrganControl::RecordingLight, ControlKind::Shape, layout::recordingLight, "", ""},
        OrganControlSpec{OrganControl::MuteIcon, ControlKind::Shape, layout::muteIcon, "", ""},
        OrganControlSpec{OrganControl::StrikeLine, ControlKind::Shape, layout::muteIcon, "", ""},
        OrganControlSpec{OrganControl::MeterBar, ControlKind::Shape, layout::meterBar, "", ""},
        OrganControlSpec{
                OrganControl::SkinStrip, ControlKind::Selector, layout::skinStrip, "", "SKINS"},
        OrganControlSpec{OrganControl::DefaultSkinLabel, ControlKind::Selector,
                layout::skinLabel[0], "*", "קביעת רקע המקור לקלידון"},
        OrganControlSpec{OrganControl::MixerOpenIcon, ControlKind::Picture, layout::mixerIcon, "",
                "מיקסר הערוצים"},
        OrganControlSpec{OrganControl::MixerCloseIcon, ControlKind::Picture, layout::mixerIcon, "",
                "מיקסר הערוצים"},
        OrganControlSpec{OrganControl::OptionsLabel, ControlKind::Symbol, layout::optionsLabel, "+",
                "אפשרויות מתקדמות"},
        OrganControlSpec{
                OrganControl::HelpLabel, ControlKind::Symbol, layout::helpLabel, "?", "עזרה"},
        OrganControlSpec{
                OrganControl::AboutLabel, ControlKind::Symbol, layout::aboutLabel, "!", "אודות"},
        OrganControlSpec{OrganControl::MakerLink, ControlKind::WebLink, layout::makerLink, "",
                "להורדת תוכנות נוספות"},
        OrganControlSpec{OrganControl::FlashingLink, ControlKind::WebLink, layout::flashingLink, "",
                "!להורדת תוכנת נוספות - לחץ כאן"},
        OrganControlSpec{OrganControl::LinkPlate, ControlKind::Shape, layout::linkPlate, "", ""},
        OrganControlSpec{
                OrganControl::Logo, ControlKind::Picture, layout::logo, "", "קלידון גירסה 4.0"},
        OrganControlSpec{OrganControl::WebButton, ControlKind::PanelButton, layout::webButton,
                "אינטרנט", "גלישה לאתר קלידון באינטרנט"},
        OrganControlSpec{OrganControl::EffectsIcon, ControlKind::Picture, layout::effectsIcon, "",
                "מטרונום האפקטים"},
        OrganControlSpec{OrganControl::EffectsOnIcon, ControlKind::Picture, layout::effectsIcon, "",
                "מטרונום האפקטים"},
        OrganControlSpec{OrganControl::PowerButton, ControlKind::RoundButton, layout::powerButton,
                "", "כיבוי"},
        OrganControlSpec{OrganControl::MinimiseButton, ControlKind::PanelButton,
                layout::minimiseButton, "מזער", "מיזעור התוכנה"},
        OrganControlSpec{OrganControl::OptionsButton, ControlKind::PanelButton,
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
constexpr const OrganControlSpec &specOf()
{
    constexpr std::size_t i = detail::specIndex(control);
    static_assert(i < organControls.size(), "every single control has its row");
    return organControls[i];
}

inline QString captionOf(const OrganControlSpec &spec)
{
    return QString::fromUtf8(spec.caption);
}

inline QString tooltipOf(const OrganControlSpec &spec)
{
    return QString::fromUtf8(spec.tooltip);
}

// Gives a new control its name, place and tooltip from its row.
template <class Widget>
Widget *place(Widget *widget, const OrganControlSpec &spec)
{
    widget->setObjectName(nameOf(spec.control));
    widget->setGeometry(spec.where);
    if (*spec.tooltip != '\0')
        widget->setToolTip(tooltipOf(spec));
    return widget;
}

} // namespace kalidon
