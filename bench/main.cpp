// kalidon-bench [PREFIX...]: prints "name value unit" per figure.
#include "bench.h"

#include <QApplication>
#include <QStringList>

#include <cstdio>

namespace kalidon::bench {

namespace {
// One benchmark: the figure names it promises and the function that measures them.
struct Entry
{
    QStringList names;
    Benchmark run;
};

std::vector<Entry> &registry()
{
    // A function-local static exists from its first use. That makes it ready for Registration
    // objects in other files, whatever order static initialisation takes.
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
    // Defaults to offscreen so the panels can be built without a display. A platform the user set
    // is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QStringList prefixes = app.arguments().mid(1);
    if (prefixes.contains(QStringLiteral("--help")) || prefixes.contains(QStringLiteral("-h"))) {
        std::printf("Usage: kalidon-bench [PREFIX...]\n"
                    "Measures Kalidon's speed goals and prints one line a figure: name, value, "
                    "unit.\nWith prefixes, only the figures whose names start with one of "
                    "them. A figure that\ncould not be measured prints \"NAME FAILED\" and "
                    "the program then exits with 1.\nFigures:\n");
        for (const Entry &e : registry())
            for (const QString &name : e.names)
                std::printf("  %s\n", qPrintable(name));
        return 0;
    }
    // With no prefixes every name is wanted. Otherwise a name is wanted if it starts with any
    // prefix, so ui_stall matches all three ui_stall_ figures.
    auto wanted = [&](const QString &name) {
        if (prefixes.isEmpty())
            return true;
        return std::any_of(prefixes.begin(), prefixes.end(), [&](const QString &p) {
            return name.startsWith(p);
        });
    };
    bool failed = false;
    for (const Entry &e : registry()) {
        if (std::none_of(e.names.begin(), e.names.end(), wanted))
            continue;
        // Starts as every wanted name. Each printed figure removes its own, so a benchmark
        // returning an empty list leaves every wanted name to be printed as FAILED.
        QStringList missing;
        for (const QString &name : e.names)
            if (wanted(name))
                missing << name;
        for (const Figure &f : e.run()) {
            // A figure that was measured but not asked for is dropped.
            if (!wanted(f.name))
                continue;
            std::printf("%s %.3f %s\n", qPrintable(f.name), f.value, qPrintable(f.unit));
            missing.removeAll(f.name);
        }
        // What a benchmark could not measure is said, never left out quietly.
        for (const QString &name : missing)
            std::printf("%s FAILED\n", qPrintable(name));
        failed = failed || !missing.isEmpty();
        // Flushed after each benchmark so its lines appear before the next one, possibly long,
        // starts.
        std::fflush(stdout);
    }
    return failed ? 1 : 0;
}
