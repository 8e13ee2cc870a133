// Saving and loading recordings through the file dialogs, the dialogs themselves, and the
// repeat-count dialog.
#include "organ/organ_controller.h"
#include "organ/recording_files.h"
#include "organ/repeat_count_dialog.h"
#include "rig.h"
#include "test_main.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTreeView>

using namespace kalidon;
using kalidon::test::Rig;

namespace {
// Answers what the test tells it and remembers what it was asked.
struct FakeDialogs
{
    // Every request passed to the runner, in call order, so a test can check the kind, owner,
    // title, filter, folder and selection of each dialog that would have been shown.
    QList<DialogRequest> asked;
    // The paths handed back to every request until the test changes them; an empty list is what a
    // cancelled dialog gives, and two calls in a row get the same answer.
    QStringList answer;

    // The lambda captures this object by pointer, so the FakeDialogs must outlive every
    // FileDialogs built from its runner.
    DialogRunner runner()
    {
        return [this](const DialogRequest &request) {
            asked << request;
            return answer;
        };
    }
};

// Records keys 24 and 26, 200 ms apart.
void recordTwoKeys(Rig &r)
{
    // The round-trip test expects these two strikes to play back as note-ons of keys 24 and 26 at
    // 0 and 200.
    r.recorder.startRecording();
    r.strike(24, 50, 150);
    r.strike(26);
    r.recorder.stopRecording();
}
} // namespace

// Each private slot is run by QtTest as a test; a slot ending in _data supplies the rows for the
// slot of the same name.
class TestRecordingSaveLoad : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void selectionRecord();
    void dialogsStartWhereExpected();
    void saveTarget_data();
    void saveTarget();
    void saveCopiesTheWorkingRecording();
    void cancelledOrFailedSaveWritesNothing();
    void loadTakesExactlyOneExistingFile_data();
    void loadTakesExactlyOneExistingFile();
    void saveAndLoadRoundTrip();
    void realDialogIsOwnedByTheWindow();
    void realDialogStartsInTheMusicFolderShowingItWhole();
    void realSaveDialogAsksAboutTheFileReallyWritten_data();
    void realSaveDialogAsksAboutTheFileReallyWritten();
    void repeatCountDialog();

private:
    // A home of the test's own: the music folder is found from it, whatever the machine's.
    QTemporaryDir home_;
};

// Runs once before every other test: HOME and XDG_CONFIG_HOME are pointed into home_, so
// UserFilesFolder resolves to home_/Music, as the music-folder test checks.
void TestRecordingSaveLoad::initTestCase()
{
    QVERIFY(home_.isValid());
    qputenv("HOME", QFile::encodeName(home_.path()));
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(home_.filePath(QStringLiteral(".config"))));
}

// Checks how FileDialogs turns the runner's path list into a Selection: one path gives its folder
// with a trailing slash, two give the bare folder, and no path counts as cancelled with everything
// empty.
void TestRecordingSaveLoad::selectionRecord()
{
    FakeDialogs fake;
    FileDialogs dialogs(fake.runner());
    fake.answer = {"/music/song.rec"};
    Selection one = dialogs.chooseFileToOpen(nullptr, {});
    QCOMPARE(one.count, 1);
    QCOMPARE(one.names, QStringList{"song.rec"});
    QCOMPARE(one.folder, QString("/music/"));
    QVERIFY(!one.cancelled);

    fake.answer = {"/music/a.rec", "/music/b.rec"};
    Selection two = dialogs.chooseFileToOpen(nullptr, {});
    QCOMPARE(two.count, 2);
    QCOMPARE(two.names, (QStringList{"a.rec", "b.rec"}));
    QCOMPARE(two.folder, QString("/music"));

    fake.answer = {};
    Selection none = dialogs.chooseFileToSave(nullptr, {});
    QVERIFY(none.cancelled);
    QCOMPARE(none.count, 0);
    QVERIFY(none.folder.isEmpty() && none.names.isEmpty());

    // The loop adds maxNames + 1 paths (if maxNames were 3, paths 0 to 3, four in all), one too
    // many, and the test expects that to be treated as cancelled.
    for (int i = 0; i <= FileDialogs::maxNames; ++i)
        fake.answer << QString("/music/%1.rec").arg(i);
    QVERIFY(dialogs.chooseFileToOpen(nullptr, {}).cancelled);
}

// Four calls in order: a save answered with kept, a load that gets kept again, then a load and a
// save that both cancel; asked holds one request for each.
void TestRecordingSaveLoad::dialogsStartWhereExpected()
{
    Rig r;
    recordTwoKeys(r);
    FakeDialogs fake;
    FileDialogs dialogs(fake.runner());
    QWidget owner;
    const QString kept = r.path("kept.rec");
    fake.answer = {kept};
    saveRecording(dialogs, &owner, r.recorder);
    loadRecording(dialogs, &owner, r.recorder);
    // From here on every dialog cancels, so the last two requests show what a cancel leaves
    // behind.
    fake.answer = {};
    loadRecording(dialogs, &owner, r.recorder);
    saveRecording(dialogs, &owner, r.recorder);

    // Cancelled dialogs still count: each save or load call makes exactly one request.
    QCOMPARE(fake.asked.size(), 4);
    const DialogRequest &save = fake.asked[0];
    QCOMPARE(save.kind, DialogRequest::Kind::Save);
    QCOMPARE(save.owner, &owner);
    QCOMPARE(save.title, QString("שמירת ניגון כקובץ"));
    QCOMPARE(save.filter, QString("קובץ ניגון - קלידון (*.rec)"));
    // The first dialog opens in the user's files folder.
    QVERIFY(save.folder.isEmpty());
    QVERIFY(save.selected.isEmpty());
    const DialogRequest &open = fake.asked[1];
    QCOMPARE(open.kind, DialogRequest::Kind::Open);
    QCOMPARE(open.title, QString("בחר קובץ ניגון לפתיחה"));
    QCOMPARE(open.filter, save.filter);
    // The MIDI and sound types are offered for saving only: load stays recording files.
    const QList<std::pair<QString, QString>> types{{"קובץ MIDI (*.mid)", "mid"},
            {"קובץ שמע WAV (*.wav)", "wav"}, {"קובץ שמע FLAC (*.flac)", "flac"},
            {"קובץ שמע Ogg Vorbis (*.ogg)", "ogg"}};
    QCOMPARE(save.moreTypes.size(), types.size());
    for (qsizetype i = 0; i < types.size(); ++i) {
        QCOMPARE(save.moreTypes[i].filter, types[i].first);
        QCOMPARE(save.moreTypes[i].suffix, types[i].second);
    }
    QVERIFY(open.moreTypes.isEmpty());
    // The open dialog starts on the path chosen last, by either dialog.
    QCOMPARE(open.selected, kept);
    // The third request, a cancelled load, still offers kept, the file picked two dialogs earlier.
    QCOMPARE(fake.asked[2].selected, kept);
    // Every later one in the folder used last, a cancel changing nothing.
    QCOMPARE(open.folder, r.dir.path() + u'/');
    // The fourth request is a save; it starts with no file selected even though the loads before
    // it offered kept, and only the folder carries over.
    QVERIFY(fake.asked[3].selected.isEmpty());
    QCOMPARE(fake.asked[3].folder, r.dir.path() + u'/');
    // The working recording stays in the program folder.
    QVERIFY(QFileInfo::exists(r.path(QStringLiteral("midi.rec"))));
}

// Rows pair the name given in the dialog with the file that must appear: ".rec" is added unless
// the name already ends in it in any case, and only the final suffix counts, as "song.rec.bak"
// shows.
void TestRecordingSaveLoad::saveTarget_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("plain name") << "song"
                                << "song.rec";
    // Never "song.rec.rec".
    QTest::newRow("already .rec") << "song.rec"
                                  << "song.rec";
    QTest::newRow("upper case") << "SONG.REC"
                                << "SONG.REC";
    QTest::newRow("other suffix") << "song.txt"
                                  << "song.txt.rec";
    QTest::newRow("rec inside") << "song.rec.bak"
                                << "song.rec.bak.rec";
    QTest::newRow("hebrew") << "שיר"
                            << "שיר.rec";
}

// The folder must end up holding exactly the written file and the working midi.rec, so no file
// under any other name is created; both lists are sorted so their listing order does not matter.
void TestRecordingSaveLoad::saveTarget()
{
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    Rig r;
    recordTwoKeys(r);
    FakeDialogs fake;
    fake.answer = {r.path(chosen)};
    FileDialogs dialogs(fake.runner());
    const SaveResult result = saveRecording(dialogs, nullptr, r.recorder);
    QVERIFY(result.written);
    // result.target is a full path, so the expected name is joined to the rig's folder before
    // comparing.
    QCOMPARE(result.target, r.path(written));
    QStringList files = QDir(r.dir.path()).entryList(QDir::Files);
    files.sort();
    QStringList expected{written, "midi.rec"};
    expected.sort();
    QCOMPARE(files, expected);
}

void TestRecordingSaveLoad::saveCopiesTheWorkingRecording()
{
    Rig r;
    recordTwoKeys(r);
    FakeDialogs fake;
    FileDialogs dialogs(fake.runner());
    // After a load, it is still the working recording that is saved.
    fake.answer = {r.path("other.rec")};
    // other.rec is a small recording file; loading it changes what is played, but the save after
    // it must still copy the working recording, which arrives with a trailing CRLF.
    QVERIFY(Rig::write(r.path("other.rec"), "0\r\n0\r\n40\r\n\r\n"));
    QVERIFY(loadRecording(dialogs, nullptr, r.recorder));
    fake.answer = {r.path("song")};
    QVERIFY(saveRecording(dialogs, nullptr, r.recorder).written);
    QCOMPARE(Rig::read(r.path("song.rec")), r.working() + "\r\n");

    // Nothing ever recorded, no working file: an empty recording.
    Rig fresh;
    FakeDialogs fake2;
    fake2.answer = {fresh.path("empty")};
    FileDialogs dialogs2(fake2.runner());
    QVERIFY(saveRecording(dialogs2, nullptr, fresh.recorder).written);
    QCOMPARE(Rig::read(fresh.path("empty.rec")), QByteArray("\r\n"));
}

void TestRecordingSaveLoad::cancelledOrFailedSaveWritesNothing()
{
    Rig r;
    recordTwoKeys(r);
    FakeDialogs fake;
    FileDialogs dialogs(fake.runner());
    // fake.answer is empty here, so the dialog cancels and the folder still holds only midi.rec.
    SaveResult cancelled = saveRecording(dialogs, nullptr, r.recorder);
    QVERIFY(cancelled.cancelled && !cancelled.written);
    QCOMPARE(QDir(r.dir.path()).entryList(QDir::Files), QStringList{"midi.rec"});

    // A folder that is gone: reported to the caller, never half-written.
    fake.answer = {r.path("gone/song.rec")};
    // The chosen path is inside a "gone" folder that does not exist, so the save can neither be
    // cancelled nor succeed; it must report a non-empty error instead.
    SaveResult failed = saveRecording(dialogs, nullptr, r.recorder);
    QVERIFY(!failed.cancelled && !failed.written);
    QVERIFY(!failed.error.isEmpty());
}

// Only a single path naming an existing regular file loads; several paths, a missing file, a
// folder or a cancel are all refused.
void TestRecordingSaveLoad::loadTakesExactlyOneExistingFile_data()
{
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("one file") << QStringList{"a.rec"} << true;
    QTest::newRow("several files") << QStringList{"a.rec", "b.rec"} << false;
    QTest::newRow("a name that names no file") << QStringList{"new.rec"} << false;
    QTest::newRow("a folder") << QStringList{"sub"} << false;
    QTest::newRow("cancelled") << QStringList{} << false;
}

void TestRecordingSaveLoad::loadTakesExactlyOneExistingFile()
{
    QFETCH(QStringList, chosen);
    QFETCH(bool, loaded);
    Rig r;
    QVERIFY(Rig::write(r.path("a.rec"), "0\r\n0\r\n30\r\n\r\n"));
    QVERIFY(Rig::write(r.path("b.rec"), "0\r\n0\r\n31\r\n\r\n"));
    QVERIFY(QDir(r.dir.path()).mkdir("sub"));
    const QString before = r.path("b.rec");
    r.recorder.setCurrentPlaybackFile(before);
    FakeDialogs fake;
    for (const QString &name : chosen)
        fake.answer << r.path(name);
    FileDialogs dialogs(fake.runner());
    QCOMPARE(loadRecording(dialogs, nullptr, r.recorder), loaded);
    QCOMPARE(r.recorder.currentPlaybackFile(), loaded ? r.path("a.rec") : before);
    QVERIFY(!QFile::exists(r.path("new.rec")));
}

void TestRecordingSaveLoad::saveAndLoadRoundTrip()
{
    Rig r;
    recordTwoKeys(r);
    FakeDialogs fake;
    FileDialogs dialogs(fake.runner());
    fake.answer = {r.path("duet")};
    QVERIFY(saveRecording(dialogs, nullptr, r.recorder).written);

    // A new recording replaces the working file; the saved one keeps the old tune.
    r.recorder.startRecording();
    r.strike(40);
    r.recorder.stopRecording();
    fake.answer = {r.path("duet.rec")};
    QVERIFY(loadRecording(dialogs, nullptr, r.recorder));
    // Clears what the ports captured before, so noteOns(from) sees only the playback that follows.
    r.ports.clear();
    const std::int64_t from = r.clock.nowMs();
    r.playThrough();
    // The keys heard are 24 and 26 from the saved file, 200 apart, and key 40 is not among them.
    QCOMPARE(r.noteOns(from), (QStringList{"0:24", "200:26"}));
    // Loading copies nothing.
    QVERIFY(r.working().endsWith("\r\n0\r\n40\r\n\r\n"));
}

// runFileDialog shows a real QFileDialog and blocks in its modal loop; the zero-delay timer fires
// inside that loop, copies what it sees and rejects the dialog, so every check runs after the
// dialog is closed.
void TestRecordingSaveLoad::realDialogIsOwnedByTheWindow()
{
    QTemporaryDir dir;
    QWidget owner;
    owner.setGeometry(300, 200, 640, 480);
    // The folder is the temporary dir and "rec" is given as the suffix; the dialog's directory()
    // and defaultSuffix() are compared with them below.
    DialogRequest request{DialogRequest::Kind::Save, &owner, QStringLiteral("שמירת ניגון כקובץ"),
            recordingFilter, dir.path(), QString(), QStringLiteral("rec"), {}, nullptr};
    // Only looks and closes: a check failing in here would leave the dialog open for good.
    bool seen = false;
    QString seenFolder, seenTitle, seenSuffix;
    QFileDialog::AcceptMode seenMode = QFileDialog::AcceptOpen;
    bool seenModal = false;
    QTimer::singleShot(0, [&] {
        if (auto *dialog = owner.findChild<QFileDialog *>()) {
            seen = true;
            seenFolder = dialog->directory().absolutePath();
            seenMode = dialog->acceptMode();
            seenTitle = dialog->windowTitle();
            seenSuffix = dialog->defaultSuffix();
            seenModal = dialog->isModal();
        }
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            modal->reject();
    });
    // A rejected dialog returns no paths.
    QVERIFY(runFileDialog(request).isEmpty());
    // findChild searches only owner's children, so seen becomes true only if the dialog was
    // parented to owner.
    QVERIFY2(seen, "the dialog is not a child of its owner, so it is not centred over it");
    QCOMPARE(seenFolder, QDir(dir.path()).absolutePath());
    QCOMPARE(seenMode, QFileDialog::AcceptSave);
    QCOMPARE(seenTitle, request.title);
    QCOMPARE(seenSuffix, QString("rec"));
    QVERIFY(seenModal);
}

// No folder given: the dialog opens in the music folder (made if missing); its details show
// a file's size and date whole, in their own order.
void TestRecordingSaveLoad::realDialogStartsInTheMusicFolderShowingItWhole()
{
    const QString music = home_.filePath(QStringLiteral("Music"));
    // Music is removed first so the next two checks show that UserFilesFolder creates it and
    // returns it with a trailing slash.
    QDir(music).removeRecursively();
    QCOMPARE(UserFilesFolder(), music + u'/');
    QVERIFY(QFileInfo(music).isDir());
    // A 101-byte file gives the details view one row with a size and a date to measure.
    QVERIFY(Rig::write(QDir(music).filePath(QStringLiteral("tune.rec")), QByteArray(101, '0')));
    QWidget owner;
    owner.setGeometry(300, 200, 640, 480);
    DialogRequest request{DialogRequest::Kind::Open, &owner,
            QStringLiteral("בחר קובץ ניגון לפתיחה"), recordingFilter, QString(), QString(),
            QString(), {}, nullptr};
    QString seenFolder;
    QStringList cut;
    int rows = 0;
    // Waits 200 ms instead of firing at once, since the dialog's file model lists the folder on
    // the event loop and row 0 must exist before its cells are read.
    QTimer::singleShot(200, [&] {
        if (auto *dialog = owner.findChild<QFileDialog *>()) {
            seenFolder = dialog->directory().absolutePath();
            if (auto *details = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
                const QModelIndex root = details->rootIndex();
                rows = details->model()->rowCount(root);
                // Columns 1 to 3 of the first row follow the name column; a cell whose text, in
                // the view's font, is wider than its header section is collected as cut, and with
                // no rows nothing is measured.
                for (int column = 1; column < 4 && rows > 0; ++column) {
                    const QModelIndex cell = details->model()->index(0, column, root);
                    const QString text = cell.data().toString();
                    if (details->fontMetrics().horizontalAdvance(text)
                            > details->header()->sectionSize(column))
                        cut << text;
                }
            }
        }
        if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
            modal->reject();
    });
    QVERIFY(runFileDialog(request).isEmpty());
    QCOMPARE(seenFolder, music);
    QCOMPARE(rows, 1);
    QVERIFY2(cut.isEmpty(), qPrintable(cut.join(u'|')));
}

// Eight rows for each of three suffixes, 24 in all; "tav" is saved through chooseFileToSave with
// its own settings, "rec" and "mid" through saveRecording.
void TestRecordingSaveLoad::realSaveDialogAsksAboutTheFileReallyWritten_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("present");
    QTest::addColumn<QString>("answer"); // "yes", "no", or empty: no question may come
    QTest::addColumn<QString>("written"); // empty: nothing is written
    // "mid": the recording saved with the MIDI type chosen in the same dialog.
    for (const QString &suffix :
            {QStringLiteral("rec"), QStringLiteral("tav"), QStringLiteral("mid")}) {
        const QString dot = QLatin1Char('.') + suffix;
        // Names each row "suffix: name" (for example "tav: plain name, new") and fills its first
        // column.
        const auto row = [&](const char *name) -> QTestData & {
            return QTest::newRow(qPrintable(suffix + QStringLiteral(": ") + QLatin1String(name)))
                    << suffix;
        };
        row("plain name, new") << "take" << QString() << QString() << "take" + dot;
        row("plain name, present, no") << "take"
                                       << "take" + dot << "no" << QString();
        row("plain name, present, yes") << "take"
                                        << "take" + dot << "yes"
                                        << "take" + dot;
        // Qt adds no suffix to a name with a dot, so its own question would miss this file.
        row("dotted name, present, no") << "take.1"
                                        << "take.1" + dot << "no" << QString();
        row("dotted name, present, yes") << "take.1"
                                         << "take.1" + dot << "yes"
                                         << "take.1" + dot;
        // The file named as typed is not the one written: no question about it.
        row("dotted name, only the typed one present") << "take.1"
                                                       << "take.1" << QString() << "take.1" + dot;
        row("suffix typed, present, no") << "take" + dot << "take" + dot << "no" << QString();
        // The name typed as "TAKE.REC" is kept as typed with nothing added, which makes it the
        // present file, so the question must come.
        row("suffix typed in capitals, present, yes")
                << "TAKE" + dot.toUpper() << "TAKE" + dot.toUpper() << "yes"
                << "TAKE" + dot.toUpper();
    }
}

void TestRecordingSaveLoad::realSaveDialogAsksAboutTheFileReallyWritten()
{
    QFETCH(QString, suffix);
    QFETCH(QString, typed);
    QFETCH(QString, present);
    QFETCH(QString, answer);
    QFETCH(QString, written);
    Rig r;
    recordTwoKeys(r);
    // The present file gets known contents so the checks at the end can tell whether it was
    // overwritten.
    const QByteArray old = "old\r\n";
    if (!present.isEmpty())
        QVERIFY(Rig::write(r.path(present), old));
    QWidget owner;
    owner.resize(400, 300);
    owner.show();

    // Plays the user: types the name into the real dialog, then answers any question.
    QStringList questions;
    QStringList defaults;
    bool typedIn = false;
    QTimer user;
    connect(&user, &QTimer::timeout, [&] {
        QWidget *modal = QApplication::activeModalWidget();
        if (auto *dialog = qobject_cast<QFileDialog *>(modal)) {
            // Back in the dialog after a question: the user gives up.
            if (typedIn) {
                dialog->reject();
                return;
            }
            auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
            if (!name) { // nowhere to type: give up, and typedIn tells below
                dialog->reject();
                return;
            }
            if (suffix == "mid") {
                // As a user picks it: the arrow key on the type list.
                auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
                if (!types) {
                    dialog->reject();
                    return;
                }
                // The recording type is listed first and MIDI follows it, as moreTypes shows in
                // dialogsStartWhereExpected, so one Down key picks MIDI.
                QTest::keyClick(types, Qt::Key_Down);
            }
            // The dialog opens in the user's music folder; the name goes to the test's own.
            name->setText(QDir(r.dir.path()).filePath(typed));
            typedIn = true;
            // Queued, so accept runs from the dialog's own loop after this timer slot has
            // returned.
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        } else if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // Each question is kept as objectName:text, so the checks can see that it is
            // ReplaceQuestion and that it names the present file.
            questions << box->objectName() + QLatin1Char(':') + box->text();
            defaults << (box->defaultButton() ? box->defaultButton()->text() : QString());
            // The wanted button is found by its text; a box with neither button is rejected below.
            const QString wanted = answer == "yes" ? QStringLiteral("כן") : QStringLiteral("לא");
            for (QAbstractButton *b : box->buttons()) {
                if (b->text() == wanted) {
                    b->click();
                    return;
                }
            }
            box->reject(); // some other question: not ours
        }
    });
    user.start(20);

    // Default-constructed, FileDialogs shows the real Qt dialogs and not a runner.
    FileDialogs dialogs; // the real dialogs
    QString chosen;
    if (suffix == "rec" || suffix == "mid") {
        const SaveResult result =
                saveRecording(dialogs, &owner, r.recorder, midiFileSettings(r.organ));
        if (result.written)
            chosen = QFileInfo(result.target).fileName();
    } else {
        // The test writes nothing for tav: only the name picked in the dialog is compared.
        DialogSettings settings{QStringLiteral("קובץ תוים - קלידון (*.tav)"), r.dir.path(),
                QStringLiteral("שמירת ערכת תוים כקובץ TAV"), QStringLiteral("tav"), {}};
        const Selection selection = dialogs.chooseFileToSave(&owner, settings);
        if (!selection.cancelled)
            chosen = selection.names.value(0);
    }
    // Stopped before the checks so the poller cannot act on any later modal widget.
    user.stop();

    QVERIFY(typedIn);
    QCOMPARE(chosen, written);
    if (answer.isEmpty()) {
        QCOMPARE(questions, QStringList());
    } else {
        // One question, ours, about the file that is really written, with "no" as default.
        QCOMPARE(questions.size(), 1);
        QVERIFY2(questions.front().startsWith(QStringLiteral("ReplaceQuestion:")),
                qPrintable(questions.front()));
        QVERIFY2(questions.front().contains(present), qPrintable(questions.front()));
        QCOMPARE(defaults.front(), QStringLiteral("לא"));
    }
    // The old contents must survive when nothing was written, when a different file was written
    // ("dotted name, only the typed one present": take.1 is kept, take.1.tav is picked), or for
    // tav, where the test never writes.
    if (!present.isEmpty() && (written.isEmpty() || present != written || suffix == "tav"))
        QCOMPARE(Rig::read(r.path(present)), old);
    if (suffix == "rec" && !written.isEmpty())
        QCOMPARE(Rig::read(r.path(written)), r.working() + "\r\n");
    // A MIDI save must write exactly what midifile::fromRecording makes of the recorder's text
    // with the organ's settings.
    if (suffix == "mid" && !written.isEmpty()) {
        QCOMPARE(Rig::read(r.path(written)),
                midifile::fromRecording(r.recorder.text(), midiFileSettings(r.organ)));
    }
}

void TestRecordingSaveLoad::repeatCountDialog()
{
    QWidget owner;
    RepeatCountDialog dialog(&owner);
    auto *bar = dialog.findChild<QScrollBar *>("HScroll1");
    auto *label = dialog.findChild<QLabel *>("Label1");
    auto *ok = dialog.findChild<QPushButton *>("Command1");
    QVERIFY(bar && label && ok);
    QCOMPARE(dialog.findChild<QLabel *>("Label2")->text(), QString("קבע מספר פעמים להשמעת ההקלטה"));
    QCOMPARE(ok->text(), QString("אישור"));
    QCOMPARE(bar->minimum(), 1);
    QCOMPARE(bar->maximum(), 5);

    Rig r;
    // The controller shares the rig's output, clock, folder and scheduler.
    OrganController organ(r.out, r.clock, Folders{r.dir.path(), {}}, &r.scheduler);
    int shownAt = 0;
    QStringList labelShown;
    // The zero-delay callback runs inside dialog.ask's modal loop: it notes the bar's starting
    // value, moves it to 3, reads the label (which then shows "3") and clicks OK, so ask returns
    // with a count of 3.
    auto ask = [&] {
        QTimer::singleShot(0, [&] {
            shownAt = bar->value();
            bar->setValue(3);
            labelShown << label->text();
            ok->click();
        });
        return dialog.ask();
    };
    // Unticked: the dialog opens on the last count (1 the first time), then repeat is on.
    QVERIFY(organ.repeatBoxPressed(ask));
    QCOMPARE(shownAt, 1);
    QCOMPARE(labelShown, QStringList{"3"});
    QCOMPARE(organ.repeatCount(), 3);
    QVERIFY(organ.repeatMode());
    QVERIFY(!dialog.isVisible());
    // With repeat off again, the next press opens the dialog on 3, the count kept from the last
    // answer.
    organ.setRepeatMode(false);
    QVERIFY(organ.repeatBoxPressed(ask));
    QCOMPARE(shownAt, 3);
    // Ticked: no dialog; the box's own click turns repeat off and the count stays.
    shownAt = 0;
    // Repeat is already on, so the dialog is never shown (shownAt stays 0) and the call returns
    // false.
    QVERIFY(!organ.repeatBoxPressed(ask));
    QCOMPARE(shownAt, 0);
    QCOMPARE(organ.repeatCount(), 3);
    QVERIFY(organ.repeatMode());
}

// Q_OBJECT is used in this .cpp, so the moc output for it is included at the end of the file.
KALIDON_TEST_MAIN(TestRecordingSaveLoad)
#include "test_recording_save_load.moc"
