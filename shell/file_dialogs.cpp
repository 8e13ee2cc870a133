#include "shell/file_dialogs.h"

#include "common/shown_path.h"

#include <QComboBox>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QStyledItemDelegate>
#include <QTreeView>

namespace kalidon {

namespace {

// Laid out right to left, "(*.rec)" would read "(rec.*)". A left-to-right mark before and
// after the patterns keeps their order; only what is shown changes, the dialog still filters
// by the filter it was given.
void keepPatternsInOrder(QFileDialog &dialog)
{
    auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo"));
    if (!types)
        return;
    static const QRegularExpression patterns(QStringLiteral("\\(([^()]*)\\)$"));
    for (int i = 0; i < types->count(); ++i) {
        QString text = types->itemText(i);
        text.replace(patterns, QStringLiteral("(\u200E\\1\u200E)"));
        types->setItemText(i, text);
    }
}

// Draws the folder box's path between left-to-right marks, as shownPath does in messages:
// laid out right to left, "/home/dana" would read "home/dana/".
class PathInOrderStyle : public QProxyStyle
{
public:
    void drawItemText(QPainter *painter,
            const QRect &rect,
            int flags,
            const QPalette &palette,
            bool enabled,
            const QString &text,
            QPalette::ColorRole role) const override
    {
        QProxyStyle::drawItemText(
                painter, rect, flags, palette, enabled, QChar(0x200E) + text + QChar(0x200E), role);
    }
};

// The details' size, type and date columns, which mix digits and Latin words, in their own
// order ("12 bytes", not "bytes 12").
class DetailsInOrder : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (index.column() > 0 && !option->text.isEmpty())
            option->text = QChar(0x200E) + option->text + QChar(0x200E);
    }
};

// Wide enough that the size and date columns show whole next to a fair name column; the
// folder box keeps its paths in order.
void showWhole(QFileDialog &dialog)
{
    if (auto *details = dialog.findChild<QTreeView *>(QStringLiteral("treeView"))) {
        QHeaderView *header = details->header();
        for (int column = 1; column < header->count(); ++column)
            header->setSectionResizeMode(column, QHeaderView::ResizeToContents);
        details->setItemDelegate(new DetailsInOrder(details));
    }
    if (auto *folders = dialog.findChild<QComboBox *>(QStringLiteral("lookInCombo"))) {
        auto *style = new PathInOrderStyle;
        style->setParent(&dialog);
        folders->setStyle(style);
    }
    const QSize wanted(760, 440);
    dialog.resize(dialog.sizeHint().expandedTo(wanted));
}

bool confirmReplace(QWidget *owner, const QString &path)
{
    QMessageBox box(QMessageBox::Question, QStringLiteral("קלידון"),
            QStringLiteral("הקובץ %1 כבר קיים.\nלהחליף אותו?").arg(shownPath(path)),
            QMessageBox::NoButton, owner);
    box.setObjectName(QStringLiteral("ReplaceQuestion"));
    box.setLayoutDirection(Qt::RightToLeft);
    QPushButton *yes = box.addButton(QStringLiteral("כן"), QMessageBox::YesRole);
    QPushButton *no = box.addButton(QStringLiteral("לא"), QMessageBox::NoRole);
    // Replacing by a slip of the Enter key must not happen.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}
} // namespace

QString UserFilesFolder()
{
    const QString music = QStandardPaths::writableLocation(QStandardPaths::MusicLocation);
    const QString folder = !music.isEmpty() && QDir().mkpath(music) ? music : QDir::homePath();
    return folder.endsWith(u'/') ? folder : folder + u'/';
}

QStringList runFileDialog(const DialogRequest &request)
{
    QStringList filters{request.filter};
    QStringList suffixes{request.defaultSuffix};
    for (const FileType &type : request.moreTypes) {
        filters << type.filter;
        suffixes << type.suffix;
    }
    // The filter as chosen, without the marks keepPatternsInOrder shows it with; -1: unknown.
    const auto typeOf = [&filters](QString shown) {
        shown.remove(QChar(0x200E));
        return static_cast<int>(filters.indexOf(shown));
    };
    const QString folder = request.folder.isEmpty() ? UserFilesFolder() : request.folder;
    QFileDialog dialog(request.owner, request.title, folder, filters.join(QStringLiteral(";;")));
    dialog.setObjectName(QLatin1String(fileDialogName));
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    int type = 0;
    if (request.kind == DialogRequest::Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(request.defaultSuffix);
        // Each type adds its own suffix; the combo also follows a type chosen by code.
        const auto useType = [&](int index) {
            if (index < 0 || index >= suffixes.size())
                return;
            type = index;
            dialog.setDefaultSuffix(suffixes.at(type));
        };
        QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                [useType, typeOf](const QString &shown) {
                    useType(typeOf(shown));
                });
        if (auto *types = dialog.findChild<QComboBox *>(QStringLiteral("fileTypeCombo")))
            QObject::connect(types, &QComboBox::currentIndexChanged, &dialog, useType);
        // The dialog's own question would be about the name as typed, which is not the file
        // written when the name has a dot; the one question comes below, about the real file.
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!request.selected.isEmpty())
        dialog.selectFile(request.selected);
    keepPatternsInOrder(dialog);
    showWhole(dialog);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    QStringList chosen = dialog.selectedFiles();
    if (request.kind == DialogRequest::Kind::Save && chosen.size() == 1) {
        if (const int named = typeOf(dialog.selectedNameFilter()); named >= 0)
            type = named;
        if (request.chosenType)
            *request.chosenType = type;
        const QString target = savePathWithSuffix(chosen.front(), suffixes.at(type));
        if (QFileInfo::exists(target) && !confirmReplace(request.owner, target))
            return {};
        chosen = QStringList{target};
    }
    return chosen;
}

Selection FileDialogs::chooseFileToOpen(QWidget *owner, const DialogSettings &settings)
{
    return choose({DialogRequest::Kind::Open, owner, settings.title, settings.filter,
            settings.initialFolder, lastPath_, QString(), {}, nullptr});
}

Selection FileDialogs::chooseFileToSave(QWidget *owner, const DialogSettings &settings)
{
    int type = 0;
    Selection s = choose({DialogRequest::Kind::Save, owner, settings.title, settings.filter,
            settings.initialFolder, QString(), settings.defaultSuffix, settings.moreTypes, &type});
    if (s.count == 1) {
        if (type > 0 && type <= settings.moreTypes.size())
            s.type = type;
        const QString suffix =
                s.type == 0 ? settings.defaultSuffix : settings.moreTypes.at(s.type - 1).suffix;
        s.names.front() = savePathWithSuffix(s.names.front(), suffix);
        lastPath_ = s.folder + s.names.front();
    }
    return s;
}

Selection FileDialogs::choose(const DialogRequest &given)
{
    DialogRequest request = given;
    // The folder the user went to last, while it is there.
    if (!lastFolder_.isEmpty() && QFileInfo(lastFolder_).isDir())
        request.folder = lastFolder_;
    const QStringList paths = runner_(request);
    Selection s;
    if (paths.isEmpty() || paths.size() > maxNames)
        return s;
    const QString folder = QFileInfo(paths.front()).absolutePath();
    lastFolder_ = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    for (const QString &path : paths)
        s.names.append(QFileInfo(path).fileName());
    s.count = static_cast<int>(s.names.size());
    if (s.count == 1) {
        s.folder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        lastPath_ = s.folder + s.names.front();
    } else {
        s.folder = folder;
        lastPath_ = folder;
    }
    s.cancelled = false;
    return s;
}

} // namespace kalidon
