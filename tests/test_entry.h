// The list of a test program's tests (see test_main.h), apart from Qt, so that the one
// main() all test programs share compiles in a moment.
#pragma once

namespace kalidon::testing {

using TestFunction = int (*)(int argc, char **argv);

// Registers the test of the source file FILE (its name without folder and suffix).
struct TestEntry
{
    TestEntry(const char *file, TestFunction function);
};

} // namespace kalidon::testing
