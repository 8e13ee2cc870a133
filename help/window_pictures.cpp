/*
 * Produces help pictures of the organ, notes board and mixer windows, each one a grab of the
 * window as it looks now plus labelled hot-spot rectangles. shot() takes the image and cuts it to
 * the window's mask when one is set. placeOf() finds controls by object name among the window's
 * own descendants and unites their rectangles, and addSpot() records a spot only when that union
 * is non-empty. OrganPicture, NotesBoardPicture and MixerPicture each pair help label keys with
 * control names, and WindowPictures gathers the three into one HelpPictures, so a control that
 * cannot be found simply leaves its spot out.
 */
#include "help/window_pictures.h"

#include "mixer/mixer_names.h"
#include "mixer/mixer_window.h"
#include "notes/notes_board.h"
#include "notes/notes_board_names.h"
#include "notes/notes_controller.h"
#include "organ/layout.h"
#include "organ/organ_window.h"
#include "organ/organ_window_names.h"
#include "shell/picture.h"

#include <QPainter>

namespace kalidon {

namespace {

// The window as drawn at the screen's ratio, with whatever lies outside its outline left clear.
QPixmap shot(QWidget &window)
{
    QPixmap picture = window.grab();
    // A window with no mask gives an empty region here, and its grab is returned as it is, without
    // a second pixmap.
    const QRegion outline = window.mask();
    if (outline.isEmpty())
        return picture;
    // The outline is in the window's own pixels: the cut takes the grab's ratio, so the clip
    // falls where it does on screen.
    QPixmap cut(picture.size());
    cut.setDevicePixelRatio(picture.devicePixelRatio());
    // Filled transparent first, so the pixels the clip keeps out stay clear rather than holding
    // whatever the new pixmap started with.
    cut.fill(Qt::transparent);
    QPainter p(&cut);
    p.setClipRegion(outline);
    p.drawPixmap(0, 0, picture);
    return cut;
}

// Where the named controls lie together in the window; empty when none is there.
QRect placeOf(QWidget &window, const QStringList &names)
{
    // Starts null, and uniting a null rectangle with another gives the other, so the first control
    // found sets the place and each further one grows it to the bounding box of all of them, gaps
    // included.
    QRect place;
    for (const QString &name : names) {
        for (QWidget *w : window.findChildren<QWidget *>(name)) {
            // Skips matches that belong to a separate top-level window among the descendants,
            // since their position would not lie in this window's picture.
            if (w->window() == &window)
                place |= QRect(w->mapTo(&window, QPoint(0, 0)), w->size());
        }
    }
    return place;
}

// Adds one hot spot labelled hotSpot over the union of the named controls; when none of them is
// found, nothing is added, so the picture never carries an empty rectangle for a label.
void addSpot(HelpPicture &picture, QWidget &window, const char *hotSpot, const QStringList &names)
{
    const QRect place = placeOf(window, names);
    if (!place.isEmpty())
        picture.hotSpots.emplace_back(QString::fromLatin1(hotSpot), place);
}

// Names of the first count controls of a numbered row, nameOf(row, 0) up to nameOf(row, count -
// 1); a count of 0 gives no names and so no spot.
QStringList rowOf(OrganControl row, int count)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << nameOf(row, i);
    return names;
}

// Copies a fixed array of Latin-1 control names into a QStringList that addSpot can take.
template <std::size_t N>
QStringList namesOf(const std::array<const char *, N> &names)
{
    QStringList list;
    for (const char *n : names)
        list << QString::fromLatin1(n);
    return list;
}

} // namespace

HelpPicture OrganPicture(OrganWindow &organ)
{
    // Pictured at rest: not with the "?" just clicked still lit.
    organ.restLinkLooks();
    HelpPicture picture{shot(organ), {}};
    // Unites every listed control into a single spot: the three sliders, for instance, become one
    // rectangle spanning all three.
    const auto spot = [&](const char *hotSpot, std::initializer_list<OrganControl> controls) {
        QStringList names;
        for (OrganControl c : controls)
            names << nameOf(c);
        addSpot(picture, organ, hotSpot, names);
    };
    addSpot(picture, organ, "Label2", rowOf(OrganControl::Preset, 16));
    spot("Label3",
            {OrganControl::VolumeSlider, OrganControl::TempoSlider, OrganControl::BassSlider});
    spot("Label59",
            {OrganControl::VolumeCaption, OrganControl::TempoCaption, OrganControl::BassCaption});
    // The meter is as wide as its furthest reach, whatever it shows now.
    picture.hotSpots.emplace_back(QStringLiteral("Label4"),
            layout::meterBar.united(layout::light0).united(layout::light1));
    spot("Label15", {OrganControl::StatusLine, OrganControl::VolumeNumber});
    spot("Label16", {OrganControl::MuteIcon});
    spot("Label61", {OrganControl::StopEcho});
    spot("Label5", {OrganControl::NotesButton});
    spot("Label19", {OrganControl::Record});
    spot("Label21", {OrganControl::Play});
    spot("Label18", {OrganControl::RepeatBox});
    spot("Label49", {OrganControl::Save});
    spot("Label20", {OrganControl::Load});
    addSpot(picture, organ, "Label48", namesOf(tuneButtonNames));
    addSpot(picture, organ, "Label8", namesOf(drumPadNames));
    addSpot(picture, organ, "Label9", rowOf(OrganControl::Key, keyCount));
    spot("Label60", {OrganControl::SkinStrip, OrganControl::DefaultSkinLabel});
    spot("Label52", {OrganControl::MixerOpenIcon});
    spot("Label22", {OrganControl::EffectsIcon});
    spot("Label11", {OrganControl::HelpLabel});
    spot("Label12", {OrganControl::AboutLabel});
    spot("Label13", {OrganControl::OptionsLabel});
    // Three calls with the same label make three rectangles rather than one union, so the space
    // between these controls is not part of the spot.
    spot("Label14", {OrganControl::LinkPlate});
    spot("Label14", {OrganControl::MakerLink});
    spot("Label14", {OrganControl::WebButton});
    spot("Label45", {OrganControl::Logo});
    spot("Label6", {OrganControl::PowerButton});
    spot("Label7", {OrganControl::MinimiseButton});
    spot("Label17", {OrganControl::OptionsButton});
    return picture;
}

HelpPicture NotesBoardPicture(NotesBoard *board)
{
    // No board gives an empty HelpPicture: no image and no hot spots.
    if (!board)
        return {};
    HelpPicture picture{shot(*board), {}};
    namespace n = notes_board_names;
    const auto spot = [&](const char *hotSpot, QStringList names) {
        addSpot(picture, *board, hotSpot, names);
    };
    spot("Label25", {QString::fromLatin1(n::text)});
    // Both icons are listed so the spot lands on whichever of the two exists; if both are found,
    // it covers both.
    spot("Label24", {QString::fromLatin1(n::lockIcon), QString::fromLatin1(n::unlockIcon)});
    spot("Label26", {QString::fromLatin1(n::loadButton)});
    spot("Label27", {QString::fromLatin1(n::webButton)});
    spot("Label28", {QString::fromLatin1(n::saveButton)});
    spot("Label29", {QString::fromLatin1(n::clearIcon)});
    spot("Label30", {QString::fromLatin1(n::fileNameLabel)});
    return picture;
}

HelpPicture MixerPicture(MixerWindow *mixer)
{
    if (!mixer)
        return {ShippedPixmap(QStringLiteral(":/kalidon/mixer/mixer.png")), {}};
    HelpPicture picture{shot(*mixer), {}};
    const auto spot = [&](const char *hotSpot, const QString &name) {
        addSpot(picture, *mixer, hotSpot, {name});
    };
    spot("Label58", mixer_names::instruments);
    spot("Label55", mixer_names::keyStrip);
    spot("Label56", mixer_names::bender);
    spot("Label53", mixer_names::mute);
    spot("Label57", mixer_names::close);
    return picture;
}

HelpPictures WindowPictures(OrganWindow &organ, NotesBoard *board, MixerWindow *mixer)
{
    HelpPictures pictures;
    pictures.organ = OrganPicture(organ);
    pictures.board = NotesBoardPicture(board);
    pictures.mixer = MixerPicture(mixer);
    return pictures;
}

} // namespace kalidon
