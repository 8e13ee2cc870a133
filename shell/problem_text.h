#pragma once

#include "common/result.h"

#include <QString>

namespace kalidon {

// The one table that turns a problem into the Hebrew the user reads.
QString problemText(const Problem &problem);
// One sentence made of its parts, in order.
QString problemText(const QList<Problem> &parts);
// Empty when done.
QString problemText(const Result<void> &done);

} // namespace kalidon
