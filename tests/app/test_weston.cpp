// The organ, its notes board and the mixer in a real Wayland compositor, run natively or
// through XWayland (KALIDON_WESTON_PLATFORM): the desktop shows round their outlines, and
// minimising takes them all away and bringing the organ back brings its board too.
#include "program.h"
#include "test_main.h"
#include "test_sound_font.h"
#include "weston_test_server.h"

#include <QTemporaryDir>
#include <QTest>

#include <optional>

using namespace kalidon;

namespace {

// Where the window's picture stands in the shot: most opaque samples match there (a light,
// the mixer's animation or a neighbour's shadow may differ), searched coarse, then confirmed.
std::optional<QPoint> findIn(const QImage &shot, const QImage &window)
{
    const auto samples = [&window](int step) {
        std::vector<QPoint> points;
        for (int y = step / 2; y < window.height(); y += step)
            for (int x = step / 2; x < window.width(); x += step)
                if (qAlpha(window.pixel(x, y)) == 255)
                    points.emplace_back(x, y);
        return points;
    };
    const auto close = [](QRgb a, QRgb b) {
        return qAbs(qRed(a) - qRed(b)) <= 6 && qAbs(qGreen(a) - qGreen(b)) <= 6
                && qAbs(qBlue(a) - qBlue(b)) <= 6;
    };
    const auto matches = [&](QPoint at, const std::vector<QPoint> &points) {
        const std::size_t allowed = points.size() / 8;
        std::size_t misses = 0;
        for (const QPoint &p : points)
            if (!close(shot.pixel(at + p), window.pixel(p)) && ++misses > allowed)
                return false;
        return !points.empty();
    };
    const std::vector<QPoint> coarse = samples(23), fine = samples(5);
    for (int y = 0; y + window.height() <= shot.height(); ++y)
        for (int x = 0; x + window.width() <= shot.width(); ++x)
            if (matches({x, y}, coarse) && matches({x, y}, fine))
                return QPoint(x, y);
    return std::nullopt;
}

// The desktop, or the desktop in a shadow the compositor casts: never a colour of ours
// (a skin's key colour) nor black.
bool desktopOrShadow(QRgb shown, QRgb desktop)
{
    const int pairs[3][2] = {{qRed(shown), qRed(desktop)}, {qGreen(shown), qGreen(desktop)},
            {qBlue(shown), qBlue(desktop)}};
    for (const auto &[s, d] : pairs)
        if (s > d + 10 || s < d * 35 / 100 - 6)
            return false;
    return true;
}

struct Placed
{
    QString name;
    QImage picture;
    QPoint at;
};

} // namespace

class TestWeston : public QObject
{
    Q_OBJECT

public:
    explicit TestWeston(testing::Weston &weston) : weston_(weston) { }

private slots:
    void initTestCase();
    void desktopShowsRoundTheOutlines();
    void minimiseTakesAllAwayAndTheOrganBringsItsBoardBack();
    void cleanupTestCase();

private:
    // The shown windows' pictures and where they stand; fails when one is not on screen.
    std::vector<Placed> place(const QImage &shot, std::initializer_list<QWidget *> windows);

    testing::Weston &weston_;
    QImage desktop_;
    QTemporaryDir folder_;
    std::unique_ptr<Program> program_;
};

void TestWeston::initTestCase()
{
    QVERIFY(folder_.isValid());
    // The desktop is drawn a moment after the compositor starts: the same picture twice.
    QImage previous;
    for (int i = 0; i < 100 && (desktop_.isNull() || desktop_ != previous); ++i) {
        previous = desktop_;
        QTest::qWait(200);
        desktop_ = weston_.screenshot();
    }
    QVERIFY(!desktop_.isNull() && desktop_ == previous);
    Options options;
    options.soundFont = testSoundFont();
    options.audioFile = folder_.filePath(QStringLiteral("played.wav"));
    program_ = std::make_unique<Program>(options, Folders{folder_.path(), Folders::locateData()},
            nullptr, folder_.filePath(QStringLiteral("settings.ini")));
    program_->quit = [] {};
    program_->showOrgan();
    OrganWindow &organ = program_->organWindow();
    QVERIFY(QTest::qWaitForWindowExposed(&organ));
    emit organ.notesRequested();
    emit organ.mixerToggled(true);
    QVERIFY(program_->notes().board() && program_->mixer().mixer());
    QVERIFY(QTest::qWaitForWindowExposed(program_->notes().board()));
    QVERIFY(QTest::qWaitForWindowExposed(program_->mixer().mixer()));
}

std::vector<Placed> TestWeston::place(const QImage &shot, std::initializer_list<QWidget *> windows)
{
    std::vector<Placed> placed;
    for (QWidget *w : windows) {
        const QImage picture = w->grab().toImage().convertToFormat(QImage::Format_ARGB32);
        const std::optional<QPoint> at = findIn(shot, picture);
        if (!at) {
            shot.save(folder_.filePath(QStringLiteral("shot.png")));
            picture.save(folder_.filePath(w->objectName() + QStringLiteral(".png")));
            qWarning("%s is not on screen (shot kept in %s)", qPrintable(w->objectName()),
                    qPrintable(folder_.filePath(QStringLiteral("shot.png"))));
            folder_.setAutoRemove(false);
            return {};
        }
        placed.push_back({w->objectName(), picture, *at});
    }
    return placed;
}

void TestWeston::desktopShowsRoundTheOutlines()
{
    // Time for the compositor to show what the windows drew.
    QTest::qWait(1500);
    const QImage shot = weston_.screenshot();
    QVERIFY(!shot.isNull());
    const std::vector<Placed> placed = place(
            shot, {&program_->organWindow(), program_->notes().board(), program_->mixer().mixer()});
    QCOMPARE(placed.size(), std::size_t(3));
    const auto covered = [&placed](QPoint p) {
        for (const Placed &w : placed) {
            const QPoint inside = p - w.at;
            if (w.picture.rect().contains(inside) && qAlpha(w.picture.pixel(inside)) > 0)
                return true;
        }
        return false;
    };
    QStringList wrong;
    int outside = 0;
    for (const Placed &w : placed) {
        for (int y = 0; y < w.picture.height(); ++y)
            for (int x = 0; x < w.picture.width(); ++x) {
                const QPoint p = w.at + QPoint(x, y);
                if (qAlpha(w.picture.pixel(x, y)) != 0 || covered(p))
                    continue;
                ++outside;
                if (!desktopOrShadow(shot.pixel(p), desktop_.pixel(p)) && wrong.size() < 8)
                    wrong << QStringLiteral("%1 at %2,%3: %4 over %5")
                                     .arg(w.name)
                                     .arg(x)
                                     .arg(y)
                                     .arg(QColor(shot.pixel(p)).name(),
                                             QColor(desktop_.pixel(p)).name());
            }
    }
    // Every window has corners outside its outline to look at.
    QVERIFY(outside > 100);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(QStringLiteral("; "))));
}

void TestWeston::minimiseTakesAllAwayAndTheOrganBringsItsBoardBack()
{
    OrganWindow &organ = program_->organWindow();
    QWidget *board = program_->notes().board();
    const QImage organPicture = organ.grab().toImage().convertToFormat(QImage::Format_ARGB32);
    const QImage boardPicture = board->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    emit organ.minimiseRequested();
    // The slide, then the compositor.
    QTest::qWait(2500);
    QImage shot = weston_.screenshot();
    // This compositor's X window manager leaves an X window in place when asked to minimise
    // it, and has no task bar to bring it back from: there, only the board must go.
    if (QGuiApplication::platformName() == QLatin1String("wayland"))
        QVERIFY(!findIn(shot, organPicture));
    QVERIFY(!findIn(shot, boardPicture));

    // What a second start does.
    program_->tray().bringToFront();
    QTest::qWait(1500);
    shot = weston_.screenshot();
    QCOMPARE(place(shot, {&organ, board}).size(), std::size_t(2));
}

void TestWeston::cleanupTestCase()
{
    if (program_)
        program_->powerOff();
    program_.reset();
}

KALIDON_TEST_FUNCTION
{
    const QByteArray platform = qgetenv("KALIDON_WESTON_PLATFORM");
    return testing::runInWeston<TestWeston>(
            argc, argv, platform.isEmpty() ? "wayland" : platform.constData());
}

#include "test_weston.moc"
