# Every C++ target takes one precompiled header, built once: the standard and Qt headers that
# nearly every file includes. Without it, each of the many test programs parses the same
# Qt headers again, and a build on a fresh machine spends most of its time there.
# GCC takes the header whatever other Qt module definitions a target adds.
# QtTest stays out: its headers name the test's own folder, which differs between tests.
set(KALIDON_PRECOMPILED_HEADERS
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <functional> <memory>
    <optional> <string> <vector>
    <QByteArray> <QCoreApplication> <QDir> <QElapsedTimer> <QFile> <QFileInfo> <QObject>
    <QSettings> <QString> <QStringList> <QTemporaryDir> <QTimer>
    <QImage> <QMouseEvent> <QPainter> <QPainterPath> <QPixmap> <QScreen>
    <QApplication> <QComboBox> <QLabel> <QPushButton> <QWidget>)
add_library(kalidon_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/precompiled.cpp)
target_link_libraries(kalidon_pch PRIVATE Qt6::Widgets)
target_precompile_headers(kalidon_pch PRIVATE ${KALIDON_PRECOMPILED_HEADERS})

# kalidon_precompile(TARGET): TARGET compiles with the shared precompiled header. It links
# Qt Widgets, as the header was made with Widgets' definitions: GCC refuses the header to a
# file without them, and a test's main() must be built with the application type it links.
function(kalidon_precompile target)
    target_link_libraries(${target} PRIVATE Qt6::Widgets)
    target_precompile_headers(${target} REUSE_FROM kalidon_pch)
endfunction()

# The tests share a second header, the first one and QtTest, which costs each test seconds
# to parse. QtTest's headers test two macros that Qt sets to each test's own folders, and
# GCC refuses a precompiled header where such a macro differs, so every test gets the same
# two, relative, so that a second checkout still finds its objects in the compiler cache.
# They serve only QFINDTESTDATA, which no test uses: the tests name their data.
set_property(TARGET Qt6::Test PROPERTY INTERFACE_COMPILE_DEFINITIONS QT_TESTLIB_LIB
    "QT_TESTCASE_BUILDDIR=\"tests\"" "QT_TESTCASE_SOURCEDIR=\"tests\"")
# kalidon_test_code(TARGET): the tests' own code compiles and links quickly when
# KALIDON_LEAN_TESTS is on, and in the sanitizer build. The tests' header is made with the
# same flags, as GCC requires.
function(kalidon_test_code target)
    if(KALIDON_LEAN_TESTS)
        target_compile_options(${target} PRIVATE -O1 -g0)
        target_link_options(${target} PRIVATE -Wl,--strip-debug)
    elseif(KALIDON_SANITIZE)
        target_compile_options(${target} PRIVATE -O1)
    endif()
endfunction()
add_library(kalidon_test_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/precompiled.cpp)
target_link_libraries(kalidon_test_pch PRIVATE Qt6::Test Qt6::Widgets)
kalidon_test_code(kalidon_test_pch)
# <QTest>, not the module header <QtTest>: that one brings all of Qt Core, which made the
# header a third larger, slower to load in every test, and slower for moc to read.
target_precompile_headers(kalidon_test_pch PRIVATE ${KALIDON_PRECOMPILED_HEADERS}
    <QTest> <QSignalSpy> <QProcess>)

# kalidon_precompile_test(TARGET): as kalidon_precompile, for a QtTest program.
function(kalidon_precompile_test target)
    target_link_libraries(${target} PRIVATE Qt6::Widgets)
    target_precompile_headers(${target} REUSE_FROM kalidon_test_pch)
endfunction()
