/*
 * Wraps QFileDialog for opening and saving and turns its result into a Selection of folder, names
 * and count. ShowOpen and ShowSave build a request, and choose() hands it to runner_ and reads
 * back the chosen paths. choose() also remembers the last path, which the next open dialog
 * preselects.
 */
#include "recording/module5.h"

#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QRegularExpression>

namespace kalidon {

namespace {

// Laid out right to left, "(*.rec)" would read "(rec.*)". A left-to-right mark before and
// after the patterns keeps their order; only what is shown changes, the dialog still filters
// by the filter it was given.
void keepPatternsInOrder(QFileDialog &dialog)
{
    // findChild gives null when the dialog has no such combo box, and then the labels stay as they
    // are.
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

} // namespace

QStringList runFileDialog(const DialogRequest &request)
{
    QFileDialog dialog(request.owner, request.title, request.folder, request.filter);
    dialog.setObjectName(QStringLiteral("Module5"));
    // A chosen symbolic link is returned as its own path, not as its target.
    dialog.setOption(QFileDialog::DontResolveSymlinks);
    if (request.kind == DialogRequest::Kind::Save) {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setDefaultSuffix(request.defaultSuffix);
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    }
    if (!request.selected.isEmpty())
        dialog.selectFile(request.selected);
    keepPatternsInOrder(dialog);
    // A cancel gives an empty list, which choose() treats as nothing chosen.
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles();
}

Selection Module5::ShowOpen(QWidget *owner, const DialogSettings &settings)
{
    return choose({DialogRequest::Kind::Open, owner, settings.title, settings.filter,
            settings.initialFolder, lastPath_, QString()});
}

Selection Module5::ShowSave(QWidget *owner, const DialogSettings &settings)
{
    return choose({DialogRequest::Kind::Save, owner, settings.title, settings.filter,
            settings.initialFolder, QString(), settings.defaultSuffix});
}

Selection Module5::choose(const DialogRequest &request)
{
    const QStringList paths = runner_(request);
    Selection s;
    // An empty list, or more than maxNames paths, returns the Selection as default-built; only a
    // success sets cancelled to false below.
    if (paths.isEmpty() || paths.size() > maxNames)
        return s;
    const QString folder = QFileInfo(paths.front()).absolutePath();
    for (const QString &path : paths)
        s.names.append(QFileInfo(path).fileName());
    s.count = static_cast<int>(s.names.size());
    // For one file the folder ends with a slash, so folder plus name is a full path, such as
    // "/music/" plus "a.rec"; lastPath_ then names that file.
    if (s.count == 1) {
        s.folder = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
        lastPath_ = s.folder + s.names.front();
    } else {
        // For several files the folder keeps no trailing slash, and lastPath_ is the folder alone.
        s.folder = folder;
        lastPath_ = folder;
    }
    s.cancelled = false;
    return s;
}

} // namespace kalidon
