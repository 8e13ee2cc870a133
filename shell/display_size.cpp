/*
 * Loads and saves the display size as a percent kept as a string, and turns it into a
 * QT_SCALE_FACTOR value combined with any factor the user set. It also picks the largest offered
 * size at which the organ fits the screen.
 */
#include "shell/display_size.h"

#include <QSettings>

#include <algorithm>

namespace kalidon {

namespace {
const QString sizeKey = QStringLiteral("display/size");
} // namespace

int LoadDisplaySize(QSettings &settings)
{
    bool number = false;
    // Not a number, or not one of displaySizes, reads as 100.
    const int percent = settings.value(sizeKey).toString().toInt(&number);
    if (number && std::ranges::find(displaySizes, percent) != displaySizes.end())
        return percent;
    return 100;
}

void SaveDisplaySize(QSettings &settings, int percent)
{
    settings.setValue(sizeKey, QString::number(percent));
    settings.sync();
}

QByteArray ScaleFactorFor(int percent, const QByteArray &userFactor)
{
    bool ok = false;
    const double user = userFactor.toDouble(&ok);
    // Qt takes a factor it cannot read as none (and says so).
    const bool userSet = ok && user > 0;
    if (percent == 100)
        return userSet ? userFactor : QByteArray();
    // 150 with a user factor of "1.25" gives "1.875"; with none, "1.5".
    return QByteArray::number(percent / 100.0 * (userSet ? user : 1.0), 'g', 6);
}

// At 150 % a 1280×720 screen offers 853×480, which is 1279.5×720 at 100 %. Size 200 needs 1438
// wide and is skipped; 150 needs 1078.5×573 and fits.
int FittingDisplaySize(int wanted, int applied, const QSize &available)
{
    // The screen's size at 100 %, in the logical pixels of the user's own factor.
    const double width = available.width() * applied / 100.0;
    const double height = available.height() * applied / 100.0;
    for (auto size = displaySizes.rbegin(); size != displaySizes.rend(); ++size) {
        if (*size > wanted)
            continue;
        if (organFootprint.width() * *size / 100.0 <= width
                && organFootprint.height() * *size / 100.0 <= height)
            return *size;
    }
    return 100;
}

} // namespace kalidon
