#include "recording/module5.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kalidon {

QStringList runFileDialog(const DialogRequest &request)
{
    QFileDialog dialog(request.owner, request.title, request.folder, request.filter);
    dialog.setObjectName(QStringLiteral("Module5"));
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
    if (paths.isEmpty() || paths.size() > maxNames)
        return s;
    const QString folder = QFileInfo(paths.front()).absolutePath();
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
