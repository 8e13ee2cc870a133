#include "bench.h"
#include "notes/notes_file.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

namespace kalidon::bench {

namespace {

// About 1 MB of what notes files hold: Hebrew titles between rows of key letters.
QString MegabyteOfNotes()
{
    const QString song = QStringLiteral("שיר השמחה - בטהובן\n"
                                        "U U I O O I U Y\n"
                                        "T T Y U U Y Y\n"
                                        ", / E R\n"
                                        "U 7 U 7 U R Y T E\n\n");
    QString text;
    while (text.size() < (1 << 20))
        text += song;
    return text;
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
        chars += ReadNotesFile(path).text.size();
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

const Registration registration(
        {QStringLiteral("tav_read_1mb_ms"), QStringLiteral("tav_write_1mb_ms")}, NotesFiles);

} // namespace

} // namespace kalidon::bench
