// kalidon-bench [PREFIX...]: prints "name value unit" per figure.
#include "bench.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

namespace kalidon::bench {

namespace {
struct Entry
{
    QStringList names;
    Benchmark run;
};

std::vector<Entry> &registry()
{
    static std::vector<Entry> entries;
    return entries;
}
} // namespace

Registration::Registration(QStringList names, Benchmark run)
{
    registry().push_back({std::move(names), std::move(run)});
}

} // namespace kalidon::bench

int main(int argc, char **argv)
{
    using namespace kalidon::bench;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList prefixes = app.arguments().mid(1);
    auto wanted = [&](const QString &name) {
        if (prefixes.isEmpty())
            return true;
        return std::any_of(prefixes.begin(), prefixes.end(), [&](const QString &p) {
            return name.startsWith(p);
        });
    };
    for (const Entry &e : registry()) {
        if (std::none_of(e.names.begin(), e.names.end(), wanted))
            continue;
        for (const Figure &f : e.run()) {
            if (wanted(f.name))
                std::printf("%s %.3f %s\n", qPrintable(f.name), f.value, qPrintable(f.unit));
        }
        std::fflush(stdout);
    }
    return 0;
}
