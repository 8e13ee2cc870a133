// The main() of every test program: runs the one test named first on the command line.
#include "test_entry.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace kalidon::testing {
namespace {

struct Registered
{
    std::string name;
    TestFunction function;
};

std::vector<Registered> &registry()
{
    static std::vector<Registered> tests;
    return tests;
}

} // namespace

TestEntry::TestEntry(const char *file, TestFunction function)
{
    std::string name = file;
    if (const auto slash = name.find_last_of('/'); slash != std::string::npos)
        name.erase(0, slash + 1);
    if (const auto dot = name.find_last_of('.'); dot != std::string::npos)
        name.erase(dot);
    registry().push_back({name, function});
}

} // namespace kalidon::testing

int main(int argc, char **argv)
{
    using kalidon::testing::registry;
    for (const auto &test : registry()) {
        if (argc >= 2 && test.name == argv[1]) {
            // The test sees the program's name and its own options, as from a program of its own.
            std::vector<char *> arguments{argv[0]};
            arguments.insert(arguments.end(), argv + 2, argv + argc);
            arguments.push_back(nullptr);
            return test.function(argc - 1, arguments.data());
        }
    }
    std::fprintf(stderr, "usage: %s TEST [QtTest options]\ntests:", argv[0]);
    for (const auto &test : registry())
        std::fprintf(stderr, " %s", test.name.c_str());
    std::fprintf(stderr, "\n");
    return 2;
}
