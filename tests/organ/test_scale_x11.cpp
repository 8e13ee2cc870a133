// The organ on a dense screen, on a real X server: Qt's scale factor (QT_SCALE_FACTOR) or the
// window size kept in the settings (KALIDON_TEST_DISPLAY_SIZE, turned into the scale factor
// as start-up does). The fault lives in what X shows and where its clicks land.
#include "midi/recording_ports.h"
#include "organ/organ_window.h"
#include "organ/organ_window_names.h"
#include "shell/display_size.h"
#include "test_main.h"
#include "xvfb_test_server.h"

#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <cstdlib>

using namespace kalidon;
using midi::RecordingMidiPorts;

namespace {

// The mean difference per colour channel of two pictures of one size.
double Difference(const QImage &a, const QImage &b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32);
    const QImage y = b.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto *p = reinterpret_cast<const QRgb *>(x.constScanLine(row));
        const auto *q = reinterpret_cast<const QRgb *>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            sum += std::abs(qRed(p[column]) - qRed(q[column]))
                    + std::abs(qGreen(p[column]) - qGreen(q[column]))
                    + std::abs(qBlue(p[column]) - qBlue(q[column]));
        }
    }
    return sum / (3.0 * x.width() * x.height());
}

} // namespace

class TestScaleX11 : public QObject
{
    Q_OBJECT

public:
    explicit TestScaleX11(Display *x) : x_(x) { }

private slots:
    void init();
    void cleanup();
    void takesTheScaleAsked();
    void organIsDrawnAtTheScreensDensity();
    void clicksLandOnTheirControl_data();
    void clicksLandOnTheirControl();

private:
    // A press and a release of the first button at pos (logical, in target), through X.
    void click(QWidget &target, QPoint pos);

    Display *x_;
    std::unique_ptr<QTemporaryDir> program_;
    std::unique_ptr<ManualClock> clock_;
    std::unique_ptr<RecordingMidiPorts> ports_;
    std::unique_ptr<midi::MidiOutput> out_;
    std::unique_ptr<OrganController> controller_;
    std::unique_ptr<OrganWindow> organ_;
};

void TestScaleX11::init()
{
    program_ = std::make_unique<QTemporaryDir>();
    clock_ = std::make_unique<ManualClock>();
    ports_ = std::make_unique<RecordingMidiPorts>(clock_.get());
    out_ = std::make_unique<midi::MidiOutput>(*ports_);
    controller_ = std::make_unique<OrganController>(*out_, *clock_, Folders{program_->path(), {}});
    organ_ = std::make_unique<OrganWindow>(*controller_);
    organ_->move(10, 10);
    organ_->show();
    QVERIFY(QTest::qWaitForWindowExposed(organ_.get()));
}

void TestScaleX11::cleanup()
{
    organ_.reset();
    controller_.reset();
    out_.reset();
    ports_.reset();
    clock_.reset();
    program_.reset();
}

void TestScaleX11::takesTheScaleAsked()
{
    bool set = false;
    const double factor = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble(&set);
    QCOMPARE(organ_->devicePixelRatioF(), set ? factor : 1.0);
    // The window keeps its own pixels: only the screen's grow.
    QCOMPARE(organ_->size(), QSize(719, 249));
}

void TestScaleX11::organIsDrawnAtTheScreensDensity()
{
    const qreal ratio = organ_->devicePixelRatioF();
    if (ratio == 1)
        QSKIP("the screen is not denser than the pictures");
    // The speaker grille: a picture with fine detail and no control over it.
    const QRect grille(380, 56, 120, 36);
    for (QWidget *child : organ_->findChildren<QWidget *>()) {
        if (child->isVisible() && child->parentWidget() == organ_.get())
            QVERIFY2(!child->geometry().intersects(grille), qPrintable(child->objectName()));
    }
    // What X shows, in the screen's pixels.
    QCoreApplication::processEvents();
    const QImage window = organ_->screen()->grabWindow(organ_->winId()).toImage();
    QCOMPARE(window.size(), (QSizeF(organ_->size()) * ratio).toSize());
    const QRect dense((QPointF(grille.topLeft()) * ratio).toPoint(),
            (QSizeF(grille.size()) * ratio).toSize());
    const QImage shown = window.copy(dense);

    // What a 1x screen shows there: the 1x picture itself, enlarged pixel by pixel, and
    // smoothly. And the 2x drawing brought to this screen's density.
    const QImage one = QImage(QStringLiteral(":/kalidon/skins/organ0.png")).copy(grille);
    const QImage doubled = one.scaled(dense.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
    const QImage smooth = one.scaled(dense.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    const QImage drawn =
            QImage(QStringLiteral(":/kalidon/skins/organ0@2x.png"))
                    .copy(QRect(grille.topLeft() * 2, grille.size() * 2))
                    .scaled(dense.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);

    const double detail = Difference(shown, doubled);
    const double fromSmooth = Difference(shown, smooth);
    const double fromDrawn = Difference(shown, drawn);
    qInfo("ratio %.2f, mean difference per channel from the 1x picture enlarged pixel by pixel "
          "%.2f, smoothly %.2f, from the 2x drawing %.2f",
            ratio, detail, fromSmooth, fromDrawn);
    // Detail the doubled 1x picture lacks (a doubled picture shows 0 here; the grille is dark,
    // so its mean is small), and it is the 2x drawing's, not a smoothed 1x one.
    QVERIFY2(detail > 2, qPrintable(QString::number(detail)));
    QVERIFY2(fromDrawn < fromSmooth / 2,
            qPrintable(QStringLiteral("%1 against %2").arg(fromDrawn).arg(fromSmooth)));
}

void TestScaleX11::click(QWidget &target, QPoint pos)
{
    // X has the window where Qt put it, in the screen's pixels.
    const QPointF native = QPointF(target.mapToGlobal(pos)) * target.devicePixelRatioF();
    const int screen = DefaultScreen(x_);
    XTestFakeMotionEvent(x_, screen, static_cast<int>(std::floor(native.x())),
            static_cast<int>(std::floor(native.y())), CurrentTime);
    XTestFakeButtonEvent(x_, 1, True, CurrentTime);
    XFlush(x_);
    QTest::qWait(50);
    XTestFakeButtonEvent(x_, 1, False, CurrentTime);
    XFlush(x_);
}

void TestScaleX11::clicksLandOnTheirControl_data()
{
    QTest::addColumn<QString>("control");
    QTest::addColumn<QPointF>("where"); // in the control, as a part of its width and height
    // A white key below the black ones, at its middle and one pixel in from its edges;
    // a black key; a preset button; a skin label.
    QTest::newRow("white key, middle") << nameOf(OrganControl::Key, 12) << QPointF(0.5, 0.85);
    QTest::newRow("white key, left edge") << nameOf(OrganControl::Key, 14) << QPointF(-1, 0.85);
    QTest::newRow("white key, right edge") << nameOf(OrganControl::Key, 16) << QPointF(-2, 0.85);
    QTest::newRow("black key") << nameOf(OrganControl::Key, 13) << QPointF(0.5, 0.5);
    QTest::newRow("preset") << nameOf(OrganControl::Preset, 5) << QPointF(0.5, 0.5);
    QTest::newRow("skin") << nameOf(OrganControl::SkinLabel, 2) << QPointF(0.5, 0.5);
}

void TestScaleX11::clicksLandOnTheirControl()
{
    QFETCH(QString, control);
    QFETCH(QPointF, where);
    QWidget *target = organ_->findChild<QWidget *>(control);
    QVERIFY(target);
    // -1 and -2 stand for the first and the last pixel column the control shows.
    const int y = static_cast<int>(target->height() * where.y());
    const auto shows = [&](int x) {
        return organ_->childAt(target->mapTo(organ_.get(), QPoint(x, y))) == target;
    };
    int x = static_cast<int>(target->width() * where.x());
    if (where.x() == -1)
        for (x = 0; x < target->width() && !shows(x); ++x) { }
    if (where.x() == -2)
        for (x = target->width() - 1; x > 0 && !shows(x); --x) { }
    const QPoint pos(x, y);
    QVERIFY2(organ_->childAt(target->mapTo(organ_.get(), pos)) == target,
            "the control is covered where it is clicked");
    ports_->clear();

    if (control.startsWith(nameOf(OrganControl::Key, 0).chopped(3))) {
        const int key = control.section(QLatin1Char('('), 1).chopped(1).toInt();
        click(*target, pos);
        QTRY_VERIFY(!ports_->bytes().filter(QStringLiteral("90 ")).isEmpty());
        QTRY_VERIFY(!organ_->organ().isPressed(key));
        // The note of that key and no other: bass 20 plus the key.
        QCOMPARE(ports_->bytes().filter(QStringLiteral("90 ")).first().section(' ', 1, 1),
                QStringLiteral("%1").arg(20 + key, 2, 16, QLatin1Char('0')).toUpper());
    } else if (control.startsWith(nameOf(OrganControl::Preset, 0).chopped(3))) {
        click(*target, pos);
        QTRY_COMPARE(controller_->preset(), 5);
    } else {
        click(*target, pos);
        QTRY_COMPARE(controller_->skin(), 2);
    }
}

KALIDON_TEST_FUNCTION
{
    // As start-up does: the size kept in the settings becomes Qt's scale factor before the
    // application object is made, times any the user set.
    const QByteArray size = qgetenv("KALIDON_TEST_DISPLAY_SIZE");
    if (!size.isEmpty()) {
        QTemporaryDir config;
        QSettings settings(config.filePath(QStringLiteral("Kalidon.conf")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("display/size"), QString::fromLatin1(size));
        const QByteArray factor =
                ScaleFactorFor(LoadDisplaySize(settings), qgetenv("QT_SCALE_FACTOR"));
        if (!factor.isEmpty())
            qputenv("QT_SCALE_FACTOR", factor);
    }
    // Room for the organ at twice its size.
    return testing::runOnOwnXServer<TestScaleX11>(
            argc, argv, "the organ on a dense screen is", "1600x1000x24");
}

#include "test_scale_x11.moc"
