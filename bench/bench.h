#pragma once

#include <QString>

#include <algorithm>
#include <functional>
#include <vector>

namespace kalidon::bench {

struct Figure
{
    QString name;
    double value;
    QString unit;
};

using Benchmark = std::function<std::vector<Figure>()>;

// A benchmark announces the figure names it produces, so a prefix picks it without running it.
struct Registration
{
    Registration(QStringList names, Benchmark run);
};

inline double percentile(std::vector<double> v, double p)
{
    if (v.empty())
        return 0;
    std::sort(v.begin(), v.end());
    const auto i = static_cast<std::size_t>(p / 100.0 * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

} // namespace kalidon::bench
