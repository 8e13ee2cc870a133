// Qt's own texts in Hebrew, and file patterns that read in their order in right-to-left
// dialogs.
#include "shell/file_dialogs.h"
#include "shell/qt_hebrew.h"
#include "test_main.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextLayout>
#include <QTimer>

using namespace kalidon;

class TestQtHebrew : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void qtButtonsSpeakHebrew();
    void filePatternsReadInOrder();
};

namespace {

bool isHebrew(const QString &text)
{
    bool any = false;
    for (const QChar c : text) {
        if (c.isLetter() && c.script() != QChar::Script_Hebrew)
            return false;
        any = any || c.script() == QChar::Script_Hebrew;
    }
    return any;
}

// Where a cursor before the character at `index` stands when the text is laid out as the
// combo box shows it, right to left.
qreal cursorX(const QString &text, qsizetype index, const QFont &font)
{
    QTextLayout layout(text, font);
    QTextOption option;
    option.setTextDirection(Qt::RightToLeft);
    layout.setTextOption(option);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    line.setLineWidth(1000);
    layout.endLayout();
    return line.cursorToX(static_cast<int>(index));
}

} // namespace

void TestQtHebrew::initTestCase()
{
    // As the program starts.
    QApplication::setLayoutDirection(Qt::RightToLeft);
    const QString catalogue =
            QLibraryInfo::path(QLibraryInfo::TranslationsPath) + QStringLiteral("/qtbase_he.qm");
    if (!QFileInfo::exists(catalogue))
        QSKIP("needs qt6-translations-l10n");
    QVERIFY(InstallQtHebrew(*qApp));
}

void TestQtHebrew::qtButtonsSpeakHebrew()
{
    QDialogButtonBox box(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes
            | QDialogButtonBox::No);
    for (QAbstractButton *button : box.buttons())
        QVERIFY2(isHebrew(button->text().remove(QLatin1Char('&'))), qPrintable(button->text()));
}

// The real save dialog: its type list shows "(*.rec)" as written, and it still filters by
// that pattern and adds its suffix.
void TestQtHebrew::filePatternsReadInOrder()
{
    QTemporaryDir folder;
    DialogRequest request;
    request.kind = DialogRequest::Kind::Save;
    request.title = QStringLiteral("שמירת הקלטה");
    request.filter = QStringLiteral("קובץ הקלטה - קלידון (*.rec)");
    request.folder = folder.path();
    request.defaultSuffix = QStringLiteral("rec");

    QString shown;
    QFont shownFont;
    QStringList filtering;
    QString cancelText;
    QString dialogName;
    // Only looks and answers: whatever it finds, the dialog closes, and the checks come after.
    QTimer::singleShot(0, this, [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *name =
                dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        if (!name) {
            if (auto *modal = qobject_cast<QDialog *>(QApplication::activeModalWidget()))
                modal->reject();
            return;
        }
        dialogName = dialog->objectName();
        if (auto *types = dialog->findChild<QComboBox *>(QStringLiteral("fileTypeCombo"))) {
            shown = types->currentText();
            shownFont = types->font();
        }
        if (auto *model = dialog->findChild<QFileSystemModel *>())
            filtering = model->nameFilters();
        if (auto *buttons = dialog->findChild<QDialogButtonBox *>())
            cancelText = buttons->button(QDialogButtonBox::Cancel)->text();
        name->setText(QStringLiteral("take"));
        QTest::keyClick(name, Qt::Key_Return);
        if (dialog->isVisible()) // the name was not taken
            dialog->reject();
    });
    const QStringList chosen = runFileDialog(request);

    QCOMPARE(chosen, QStringList{QDir(folder.path()).filePath(QStringLiteral("take.rec"))});
    QCOMPARE(dialogName, QLatin1String(fileDialogName));
    QCOMPARE(filtering, QStringList{QStringLiteral("*.rec")});
    QVERIFY2(isHebrew(cancelText.remove(QLatin1Char('&'))), qPrintable(cancelText));
    const qsizetype star = shown.indexOf(QLatin1Char('*'));
    const qsizetype rec = shown.indexOf(QLatin1String("rec"), star);
    QVERIFY2(star > 0 && rec > star, qPrintable(shown));
    QVERIFY2(cursorX(shown, star, shownFont) < cursorX(shown, rec, shownFont),
            "the pattern reads backwards");
    // The words stay as written.
    QString plain = shown;
    plain.remove(QChar(0x200E));
    QCOMPARE(plain, request.filter);
}

KALIDON_TEST_MAIN(TestQtHebrew)
#include "test_qt_hebrew.moc"
