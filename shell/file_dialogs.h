#pragma once

#include "common/save_path.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

namespace kalidon {

// What an open or save dialog chose.
struct Selection
{
    int count = 0;
    // The chosen names without their folder.
    QStringList names;
    // One file: its folder ending in "/"; several files: their folder without it.
    QString folder;
    bool cancelled = true;
    // The file type chosen in a save dialog: 0 the first, 1.. the further ones in order.
    int type = 0;
};

// A further file type a save dialog offers after its first.
struct FileType
{
    // "description (*.ext)"
    QString filter;
    // Added to a name of this type as the default suffix is to the first type's.
    QString suffix;
};

// What a caller sets before showing a dialog.
struct DialogSettings
{
    // "description (*.ext)"
    QString filter;
    // Empty: the user's files folder (UserFilesFolder) the first time, as the user's own
    // files are looked for there.
    QString initialFolder;
    QString title;
    // Added by a save dialog to every name that does not already end in it (a name with a
    // dot included), and its overwrite question is about that file. Empty: nothing is added.
    QString defaultSuffix;
    QList<FileType> moreTypes;
};

// One dialog to show, as FileDialogs hands it to whatever shows it.
struct DialogRequest
{
    enum class Kind { Open, Save };

    Kind kind = Kind::Open;
    QWidget *owner = nullptr;
    QString title;
    QString filter;
    QString folder;
    // The open dialog starts on the path chosen last.
    QString selected;
    QString defaultSuffix;
    QList<FileType> moreTypes;
    // Where a save dialog puts the index of the type chosen (see Selection::type), when set.
    int *chosenType = nullptr;
};

// The open and save dialog keeps the name it has always had as its object name, so it is
// found by that name.
inline constexpr char fileDialogName[] = "Module5";

// Shows a dialog and answers the chosen absolute paths, nothing when cancelled. Tests put
// their own in its place, so no test ever waits on a real dialog.
using DialogRunner = std::function<QStringList(const DialogRequest &)>;

// The real one: a modal QFileDialog with the owner as parent, which centres it over the
// owner on whatever screen that stands, in the request's folder (no folder: the user's
// files folder). The open dialog takes one existing file. The save
// dialog answers the file that will really be written and, when it exists, first asks
// whether to replace it ("no" answers nothing).
QStringList runFileDialog(const DialogRequest &request);

// Where the user's own files (recordings, notes) are looked for the first time: the music
// folder, made if it is missing, or else the home folder; with a final "/".
QString UserFilesFolder();

// The centred open and save dialogs shared by the recording and the notes commands. Keeps
// the last chosen path between calls, and opens every later dialog in its folder.
class FileDialogs
{
public:
    explicit FileDialogs(DialogRunner runner = runFileDialog) : runner_(std::move(runner)) { }

    Selection chooseFileToOpen(QWidget *owner, const DialogSettings &settings);
    Selection chooseFileToSave(QWidget *owner, const DialogSettings &settings);

    const QString &lastPath() const { return lastPath_; }

    // More names than this fail as a whole, as if cancelled.
    static constexpr int maxNames = 200;

private:
    Selection choose(const DialogRequest &request);

    DialogRunner runner_;
    QString lastPath_;
    QString lastFolder_;
};

} // namespace kalidon
