#include "bench.h"
#include "notes/notes_board.h"
#include "notes/notes_file.h"
#include "shell/file_dialogs.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace kalidon::bench {

namespace {

// About 1 MB of what notes files hold: Hebrew titles over rows of key letters, in lines
// long enough to stay within the lines a notes file may have.
QString MegabyteOfNotes()
{
    const QString row = QStringLiteral("U U I O O I U Y T T Y U U Y Y , / E R U 7 U 7 U R Y T E "
                                       "U U I O O I U Y T T Y U Y T T\n");
    const QString song = QStringLiteral("שיר השמחה - בטהובן\n") + row + row + row + u'\n';
    QString text;
    while (text.size() < 1000000)
        text += song;
    return text;
}

// One line of about 1 MB, mixed letters and no blank to wrap at: the worst a text box can be
// given.
QByteArray MegabyteLine()
{
    QByteArray line;
    while (line.size() < 1000000)
        line += "ZXCVBNM,./\xf9\xec\xe5\xed";
    return line + "\r\n";
}

template <typename Work>
double MedianMs(int runs, Work work)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
    }
    return percentile(ms, 50);
}

// Loading and saving a large notes file must not stall the board.
std::vector<Figure> NotesFiles()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString path = dir.filePath(QStringLiteral("big.tav"));
    const QString text = MegabyteOfNotes();
    if (!WriteNotesFile(path, text).ok)
        return {};

    qsizetype chars = 0;
    const double read = MedianMs(30, [&] {
        chars += ReadNotesFile(path).notes.text.size();
    });
    bool written = true;
    const double write = MedianMs(30, [&] {
        written = WriteNotesFile(path, text).ok && written;
    });
    if (chars == 0 || !written)
        return {};
    return {{QStringLiteral("tav_read_1mb_ms"), read, QStringLiteral("ms")},
            {QStringLiteral("tav_write_1mb_ms"), write, QStringLiteral("ms")}};
}

// From the load button to the shown board painted with the file's start.
double OpenInBoardMs(const QString &path, bool *loaded)
{
    FileDialogs dialogs([&](const DialogRequest &) {
        return QStringList{path};
    });
    BoardServices services;
    services.dialogs = &dialogs;
    services.openUrl = [](const QUrl &) {
        return true;
    };
    services.showMessage = [loaded](QWidget *, const QString &) {
        *loaded = false;
    };
    services.showNotice = services.showMessage;
    std::vector<double> ms;
    for (int run = 0; run < 5; ++run) {
        NotesBoard board(services);
        board.show();
        QCoreApplication::processEvents();
        QElapsedTimer timer;
        timer.start();
        board.onLoadClicked();
        board.repaint();
        QCoreApplication::processEvents();
        ms.push_back(static_cast<double>(timer.nsecsElapsed()) / 1e6);
        *loaded = *loaded && !board.notesText().isEmpty();
    }
    return percentile(ms, 50);
}

std::vector<Figure> NotesInTheBoard()
{
    QTemporaryDir dir;
    if (!dir.isValid())
        return {};
    const QString notes = dir.filePath(QStringLiteral("notes.tav"));
    const QString line = dir.filePath(QStringLiteral("line.tav"));
    QFile lineFile(line);
    if (!WriteNotesFile(notes, MegabyteOfNotes()).ok || !lineFile.open(QIODevice::WriteOnly)
            || lineFile.write(MegabyteLine()) < 0 || !lineFile.flush())
        return {};
    bool loaded = true;
    const double notesMs = OpenInBoardMs(notes, &loaded);
    const double lineMs = OpenInBoardMs(line, &loaded);
    if (!loaded)
        return {};
    return {{QStringLiteral("tav_open_1mb_ms"), notesMs, QStringLiteral("ms")},
            {QStringLiteral("tav_open_long_line_ms"), lineMs, QStringLiteral("ms")}};
}

const Registration notesRegistration(
        {QStringLiteral("tav_read_1mb_ms"), QStringLiteral("tav_write_1mb_ms")}, NotesFiles);
const Registration boardRegistration(
        {QStringLiteral("tav_open_1mb_ms"), QStringLiteral("tav_open_long_line_ms")},
        NotesInTheBoard);

} // namespace

} // namespace kalidon::bench
