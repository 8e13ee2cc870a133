/*
 * Maps each organ window control to the object name it is found by. The enum value doubles as the
 * row index in organControlNames, and a compile-time check makes sure each row sits at its own
 * index, so objectNameOf is a plain array lookup. nameOf wraps that name in a QString, and for row
 * controls it adds the member's index in brackets. The tune buttons and drum pads keep their own
 * name lists because their names do not follow one pattern with an index.
 */
#pragma once

#include <QString>

#include <array>
#include <cstddef>

namespace kalidon {

// The organ window's controls by what they do. Each keeps the name it always had as its
// objectName, so scripts and tests find it; this table is the one place those names live.
enum class OrganControl {
    // Each value is an index into organControlNames. A new member needs a row at the same place
    // and a larger array size.
    Window,
    FocusButton,
    StatusLine,
    VolumeSlider,
    TempoSlider,
    BassSlider,
    VolumeCaption,
    TempoCaption,
    BassCaption,
    VolumeNumber,
    StopEcho,
    NotesButton,
    ChartButton,
    Record,
    StopRecording,
    Play,
    Save,
    Load,
    RepeatBox,
    RecordingLight,
    MuteIcon,
    StrikeLine,
    MeterBar,
    SkinStrip,
    DefaultSkinLabel,
    MeterTimer,
    DisplayTimer,
    TuneWatchTimer,
    MixerOpenIcon,
    MixerCloseIcon,
    OptionsLabel,
    HelpLabel,
    AboutLabel,
    MakerLink,
    FlashingLink,
    LinkPlate,
    Logo,
    WebButton,
    EffectsIcon,
    EffectsOnIcon,
    PowerButton,
    MinimiseButton,
    OptionsButton,
    // Rows of controls: each member's name carries its index, as "Command1(3)".
    Preset,
    PresetNumber,
    Light,
    SkinLabel,
    Key,
};

struct OrganControlName
{
    OrganControl control;
    const char *objectName;
};

// The size must match the rows given. A larger size leaves zeroed rows whose control is Window,
// which fails the order check below.
inline constexpr std::array<OrganControlName, 48> organControlNames{{
        {OrganControl::Window, "keyboard"},
        {OrganControl::FocusButton, "Command25"},
        {OrganControl::StatusLine, "Label2"},
        {OrganControl::VolumeSlider, "vol"},
        {OrganControl::TempoSlider, "tem"},
        {OrganControl::BassSlider, "VScroll1"},
        {OrganControl::VolumeCaption, "Label25"},
        {OrganControl::TempoCaption, "Label24"},
        {OrganControl::BassCaption, "Label23"},
        {OrganControl::VolumeNumber, "Label13"},
        {OrganControl::StopEcho, "Command3"},
        {OrganControl::NotesButton, "Command23"},
        {OrganControl::ChartButton, "Command29"},
        {OrganControl::Record, "Command4"},
        {OrganControl::StopRecording, "Command5"},
        {OrganControl::Play, "Command2"},
        {OrganControl::Save, "Command30"},
        {OrganControl::Load, "Command31"},
        {OrganControl::RepeatBox, "Check1"},
        {OrganControl::RecordingLight, "Shape5"},
        {OrganControl::MuteIcon, "Imvol"},
        {OrganControl::StrikeLine, "Line20"},
        {OrganControl::MeterBar, "meterBar"},
        {OrganControl::SkinStrip, "Image3"},
        {OrganControl::DefaultSkinLabel, "Label27"},
        {OrganControl::MeterTimer, "Timer3"},
        {OrganControl::DisplayTimer, "Timer1"},
        {OrganControl::TuneWatchTimer, "Timer6"},
        {OrganControl::MixerOpenIcon, "Image1"},
        {OrganControl::MixerCloseIcon, "Image2"},
        {OrganControl::OptionsLabel, "Label19"},
        {OrganControl::HelpLabel, "Label17"},
        {OrganControl::AboutLabel, "Label18"},
        {OrganControl::MakerLink, "Label21"},
        {OrganControl::FlashingLink, "Label28"},
        {OrganControl::LinkPlate, "Shape7"},
        {OrganControl::Logo, "logo"},
        {OrganControl::WebButton, "Command7"},
        {OrganControl::EffectsIcon, "Img3"},
        {OrganControl::EffectsOnIcon, "Img4"},
        {OrganControl::PowerButton, "Command6"},
        {OrganControl::MinimiseButton, "Command8"},
        {OrganControl::OptionsButton, "Command15"},
        {OrganControl::Preset, "Command1"},
        {OrganControl::PresetNumber, "Label4"},
        {OrganControl::Light, "Picture1"},
        {OrganControl::SkinLabel, "lbl1"},
        {OrganControl::Key, "key"},
}};

// The three tune buttons and the drum pads of F1..F12 each have a name of their own.
inline constexpr std::array<const char *, 3> tuneButtonNames{"Command26", "Command27", "Command28"};
// Listed in pad order from F1 to F12, so drumPadNames[0] is F1's pad.
inline constexpr std::array<const char *, 12> drumPadNames{"Command22", "Command21", "Command20",
        "Command19", "Command18", "Command17", "Command16", "Command14", "Command10", "Command11",
        "Command12", "Command13"};

namespace detail {
// Evaluated at compile time: fails as soon as any row's control does not equal its index.
constexpr bool rowsInControlOrder()
{
    for (std::size_t i = 0; i < organControlNames.size(); ++i) {
        if (static_cast<std::size_t>(organControlNames[i].control) != i)
            return false;
    }
    return true;
}
} // namespace detail

static_assert(detail::rowsInControlOrder(), "each row sits at its control's place");

// Indexes without a bounds check, relying on the order check above, and returns a name that lives
// for the whole program.
constexpr const char *objectNameOf(OrganControl control)
{
    return organControlNames[static_cast<std::size_t>(control)].objectName;
}

inline QString nameOf(OrganControl control)
{
    return QString::fromLatin1(objectNameOf(control));
}

// A member of a row: "Command1(3)" is preset 3.
inline QString nameOf(OrganControl row, int index)
{
    // The row name is wrapped in QLatin1String for arg: nameOf(Preset, 3) gives "Command1(3)".
    return QStringLiteral("%1(%2)").arg(QLatin1String(objectNameOf(row))).arg(index);
}

} // namespace kalidon
