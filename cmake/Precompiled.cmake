# Every C++ target takes one precompiled header, built once: the standard and Qt headers that
# nearly every file includes. Without it, each of the many test programs parses the same
# Qt headers again, and a build on a fresh machine spends most of its time there.
# GCC takes the header whatever other Qt module definitions a target adds.
# QtTest stays out: its headers name the test's own folder, which differs between tests.
add_library(kalidon_pch OBJECT ${CMAKE_SOURCE_DIR}/cmake/precompiled.cpp)
target_link_libraries(kalidon_pch PRIVATE Qt6::Widgets)
target_precompile_headers(kalidon_pch PRIVATE
    <algorithm> <array> <atomic> <chrono> <cmath> <cstdint> <cstdio> <functional> <memory>
    <optional> <string> <vector>
    <QByteArray> <QCoreApplication> <QDir> <QElapsedTimer> <QFile> <QFileInfo> <QObject>
    <QSettings> <QString> <QStringList> <QTemporaryDir> <QTimer>
    <QImage> <QMouseEvent> <QPainter> <QPainterPath> <QPixmap> <QScreen>
    <QApplication> <QComboBox> <QLabel> <QPushButton> <QWidget>)

# kalidon_precompile(TARGET): TARGET compiles with the shared precompiled header.
# Only the include folders are added: what a target links stays its own.
function(kalidon_precompile target)
    target_include_directories(${target} PRIVATE
        $<TARGET_PROPERTY:Qt6::Widgets,INTERFACE_INCLUDE_DIRECTORIES>)
    # the header was made with these defined, and GCC refuses it to a file without them
    target_compile_definitions(${target} PRIVATE QT_CORE_LIB QT_GUI_LIB QT_WIDGETS_LIB)
    target_precompile_headers(${target} REUSE_FROM kalidon_pch)
endfunction()
