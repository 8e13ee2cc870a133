/*
 * Makes Hebrew the default locale and installs Qt's own Hebrew qtbase translation, owned by the
 * application.
 */
#include "shell/qt_hebrew.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kalidon {

bool InstallQtHebrew(QCoreApplication &app)
{
    const QLocale hebrew(QLocale::Hebrew, QLocale::Israel);
    // File sizes and dates in the file dialogs too.
    QLocale::setDefault(hebrew);
    auto *translator = new QTranslator(&app);
    // On failure the locale stays Hebrew, and the unused translator is deleted.
    if (!translator->load(hebrew, QStringLiteral("qtbase"), QStringLiteral("_"),
                QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

} // namespace kalidon
