#pragma once

#include "shell/links.h"

#include <QObject>
#include <QString>

#include <functional>
#include <memory>

class QDialog;
class QWidget;

namespace kalidon {

class MixerController;
class NotesController;
class OrganWindow;

// What the help windows need from the program around them.
struct HelpSetup
{
    // The SoundFont the built-in synthesizer plays, named in the credits.
    QString soundFontPath;
    // The read-me, as copied into the program folder.
    QString readMePath;
    // Where the mixer lives, for its picture; none: its background alone.
    const MixerController *mixer = nullptr;
    // The notes board, for its picture; none: the help shows no board.
    const NotesController *notes = nullptr;
    // Unset: the desktop's opener, and a box when nothing answers.
    UrlOpener opener;
    ShowUnopened unopened;
};

// The help, questions-and-answers and about windows over the organ, and its web links.
class HelpDesk : public QObject
{
    Q_OBJECT

public:
    HelpDesk(OrganWindow &organ, HelpSetup setup);

    // Each is modal over the window below it, and gone once closed.
    void showHelp();
    void showCredits(QWidget *over = nullptr);
    void showFaq(QWidget *over);

    const Links &links() const { return links_; }

    // How a window is shown; the real one waits for it to close. Tests look at it instead.
    std::function<void(QDialog &)> runModal;

private:
    OrganWindow &organ_;
    HelpSetup setup_;
    Links links_;
};

// Connects the organ's "?", "!", web links, logo and web button to a new help desk.
std::unique_ptr<HelpDesk> WireHelp(OrganWindow &organ, HelpSetup setup);

} // namespace kalidon
