#pragma once

#include <QObject>
#include <QString>
#include <QWidget>
#include <QtGlobal>

namespace kalidon::test {

// A control by its objectName. A renamed or missing control ends the test with its name,
// never as a null pointer further on.
template <typename T = QWidget>
T *control(const QObject &parent, const QString &name)
{
    T *found = parent.findChild<T *>(name);
    if (!found)
        qFatal("no control named %s", qPrintable(name));
    return found;
}

} // namespace kalidon::test
