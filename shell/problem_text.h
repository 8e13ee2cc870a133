#pragma once

#include "common/result.h"

#include <QString>

namespace kalidon {

// The one table that turns a problem into the Hebrew the user reads.
QString problemText(const Problem &problem);

} // namespace kalidon
