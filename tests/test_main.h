// A test program holds the tests of one folder; each test is still run on its own, in a
// process of its own: PROGRAM TEST [QtTest options]. Building a dozen programs rather than
// one per test saves a link and an automoc step per test.
#pragma once

#include "test_entry.h"

#include <QApplication>
#include <QTest>

#include <type_traits>

namespace kalidon::testing {

// What QTEST_MAIN, QTEST_GUILESS_MAIN and QTEST_APPLESS_MAIN do, as a function: Application
// is QApplication, QCoreApplication or void (none).
template <typename TestObject, typename Application>
int runTestObject(int argc, char **argv)
{
    QTest::Internal::callInitMain<TestObject>();
    if constexpr (std::is_void_v<Application>) {
        TestObject test;
        return QTest::qExec(&test, argc, argv);
    } else {
        Application app(argc, argv);
        app.setAttribute(Qt::AA_Use96Dpi, true);
        TestObject test;
        return QTest::qExec(&test, argc, argv);
    }
}

} // namespace kalidon::testing

// In place of QTEST_MAIN(TestObject) and its kin.
#define KALIDON_TEST_MAIN_WITH(TestObject, Application)                                            \
    static const ::kalidon::testing::TestEntry kalidonTestEntry(                                   \
            __FILE__, &::kalidon::testing::runTestObject<TestObject, Application>);
#define KALIDON_TEST_MAIN(TestObject) KALIDON_TEST_MAIN_WITH(TestObject, QApplication)
#define KALIDON_TEST_GUILESS_MAIN(TestObject) KALIDON_TEST_MAIN_WITH(TestObject, QCoreApplication)
#define KALIDON_TEST_APPLESS_MAIN(TestObject) KALIDON_TEST_MAIN_WITH(TestObject, void)

// In place of main() for a test that starts in its own way: KALIDON_TEST_FUNCTION { ... },
// with argc and argv in scope.
#define KALIDON_TEST_FUNCTION                                                                      \
    static int kalidonTestFunction(int argc, char **argv);                                         \
    static const ::kalidon::testing::TestEntry kalidonTestEntry(__FILE__, &kalidonTestFunction);   \
    static int kalidonTestFunction(int argc, char **argv)
