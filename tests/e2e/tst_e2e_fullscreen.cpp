#include "xserver.h"

#include <QColor>
#include <QDeadlineTimer>
#include <QImage>
#include <QPixmap>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>
#include <QX11Info>

#include <xcb/xcb.h>

#include <memory>

// The real Pelko.scr /s on two monitors, 1024x768 at (0,0) and 800x600 at
// (1024,0), driven by real X input and judged by what the screen shows.
class tst_E2eFullScreen : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void showsSwarmOnEveryMonitor_data();
    void showsSwarmOnEveryMonitor();
    void pressEndsIt_data();
    void pressEndsIt();
    void wheelDoesNotEndIt();
    void twelfthMoveEndsIt_data();
    void twelfthMoveEndsIt();

private:
    void startPelko(const QColor& _cColor);
    bool waitForExit();

    std::unique_ptr<QTemporaryDir> pDir;
    std::unique_ptr<QProcess> pPelko;
    QString sPelko;
};

namespace {

// Where the pointer rests when Pelko starts: on the first monitor.
const QPoint restPoint(500, 400);

bool xdotool(const QStringList& lArguments)
{
    return QProcess::execute("xdotool", lArguments) == 0;
}

struct Pixels
{
    int iFly = 0;    // pixels in the fly colour
    int iOther = 0;  // pixels neither black nor the fly colour
};

// Counts a screenshot of each monitor. A shot of the wrong size counts as
// a wrong pixel.
QVector<Pixels> countPixels(const QColor& _cColor)
{
    const QRgb fly = _cColor.rgb();
    const QRgb black = qRgb(0, 0, 0);
    QVector<Pixels> result;
    for (QScreen* pScreen : QGuiApplication::screens()) {
        const QImage shot = pScreen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        Pixels pixels;
        if (shot.size() != pScreen->geometry().size())
            pixels.iOther = 1;
        for (int y = 0; y < shot.height(); ++y) {
            const QRgb* pLine = reinterpret_cast<const QRgb*>(shot.constScanLine(y));
            for (int x = 0; x < shot.width(); ++x) {
                if (pLine[x] == fly)
                    ++pixels.iFly;
                else if (pLine[x] != black)
                    ++pixels.iOther;
            }
        }
        result << pixels;
    }
    return result;
}

// True when every monitor shows flies of this colour on black, and nothing else.
bool everyMonitorShowsFlies(const QColor& _cColor)
{
    for (const Pixels& pixels : countPixels(_cColor)) {
        if (pixels.iFly == 0 || pixels.iOther != 0)
            return false;
    }
    return true;
}

QString describePixels(const QColor& _cColor)
{
    QStringList lMonitors;
    for (const Pixels& pixels : countPixels(_cColor))
        lMonitors << QString("%1 fly and %2 other pixels").arg(pixels.iFly).arg(pixels.iOther);
    return lMonitors.join("; ");
}

// The rectangles of the mapped top-level windows (there is no window manager).
QList<QRect> mappedWindows()
{
    xcb_connection_t* pConnection = QX11Info::connection();
    QList<QRect> result;
    xcb_query_tree_reply_t* pTree = xcb_query_tree_reply(
        pConnection, xcb_query_tree(pConnection, QX11Info::appRootWindow()), nullptr);
    if (!pTree)
        return result;
    const xcb_window_t* pChildren = xcb_query_tree_children(pTree);
    for (int i = 0; i < xcb_query_tree_children_length(pTree); ++i) {
        xcb_get_window_attributes_reply_t* pAttributes = xcb_get_window_attributes_reply(
            pConnection, xcb_get_window_attributes(pConnection, pChildren[i]), nullptr);
        xcb_get_geometry_reply_t* pGeometry = xcb_get_geometry_reply(
            pConnection, xcb_get_geometry(pConnection, pChildren[i]), nullptr);
        if (pAttributes && pGeometry && pAttributes->map_state == XCB_MAP_STATE_VIEWABLE)
            result << QRect(pGeometry->x, pGeometry->y, pGeometry->width, pGeometry->height);
        free(pAttributes);
        free(pGeometry);
    }
    free(pTree);
    return result;
}

} // namespace

void tst_E2eFullScreen::init()
{
    QCOMPARE(QGuiApplication::screens().size(), 2);
    pDir.reset(new QTemporaryDir);
    QVERIFY(pDir->isValid());
    sPelko = copyPelko(pDir->path());
    QVERIFY(!sPelko.isEmpty());
    QVERIFY(xdotool({ "mousemove", QString::number(restPoint.x()), QString::number(restPoint.y()) }));
    pPelko.reset(new QProcess);
    pPelko->setProcessChannelMode(QProcess::ForwardedErrorChannel);
}

void tst_E2eFullScreen::cleanup()
{
    if (pPelko && pPelko->state() != QProcess::NotRunning) {
        pPelko->kill();
        pPelko->waitForFinished(5000);
    }
    pPelko.reset();
    pDir.reset();
}

// Starts Pelko.scr /s and waits until its flies show on every monitor.
void tst_E2eFullScreen::startPelko(const QColor& _cColor)
{
    pPelko->start(sPelko, { "/s" });
    QVERIFY(pPelko->waitForStarted(5000));
    // Polled by hand: QTRY would wait twice as long again on failure.
    QDeadlineTimer deadline(5000);
    while (pPelko->state() == QProcess::Running && !everyMonitorShowsFlies(_cColor) && !deadline.hasExpired())
        QTest::qWait(50);
    QVERIFY2(pPelko->state() == QProcess::Running, "Pelko.scr ended on its own");
    QVERIFY2(everyMonitorShowsFlies(_cColor), qPrintable(describePixels(_cColor)));
}

// Waits a few seconds for Pelko to end; true if it ended normally with 0.
bool tst_E2eFullScreen::waitForExit()
{
    return pPelko->waitForFinished(5000) && pPelko->exitStatus() == QProcess::NormalExit
        && pPelko->exitCode() == 0;
}

void tst_E2eFullScreen::showsSwarmOnEveryMonitor_data()
{
    QTest::addColumn<QVariant>("vColor");   // written to Pelko.ini; none: no file
    QTest::addColumn<int>("iFlies");
    QTest::addColumn<QColor>("cShown");

    QTest::newRow("defaults") << QVariant() << 1000 << QColor(0x00, 0xff, 0x00);
    QTest::newRow("colour value") << QVariant(QColor(Qt::red)) << 50 << QColor(0xff, 0x00, 0x00);
    QTest::newRow("colour text") << QVariant(QString("#0000ff")) << 200 << QColor(0x00, 0x00, 0xff);
}

void tst_E2eFullScreen::showsSwarmOnEveryMonitor()
{
    QFETCH(QVariant, vColor);
    QFETCH(int, iFlies);
    QFETCH(QColor, cShown);

    if (vColor.isValid()) {
        QSettings settings(pDir->filePath("Pelko.ini"), QSettings::IniFormat);
        settings.setValue("Color", vColor);
        settings.setValue("Fly", iFlies);
        settings.sync();
        QCOMPARE(settings.status(), QSettings::NoError);
    }

    startPelko(cShown);
    if (QTest::currentTestFailed())
        return;

    // One window of each monitor's size, placed on it.
    const QList<QRect> windows = mappedWindows();
    for (const QScreen* pScreen : QGuiApplication::screens())
        QVERIFY2(windows.contains(pScreen->geometry()), qPrintable(pScreen->name()));

    // Frame after frame: only black and flies, never more flies than set.
    for (int i = 0; i < 5; ++i) {
        const QVector<Pixels> monitors = countPixels(cShown);
        for (int j = 0; j < monitors.size(); ++j) {
            QVERIFY2(monitors[j].iOther == 0, qPrintable(QString("monitor %1").arg(j)));
            QVERIFY2(monitors[j].iFly <= iFlies,
                     qPrintable(QString("monitor %1: %2 fly pixels").arg(j).arg(monitors[j].iFly)));
        }
        QTest::qWait(100);
    }

    QVERIFY(xdotool({ "key", "a" }));
    QVERIFY(waitForExit());
}

void tst_E2eFullScreen::pressEndsIt_data()
{
    QTest::addColumn<QStringList>("lInput");

    QTest::newRow("key") << QStringList{ "key", "a" };
    QTest::newRow("key over the second monitor") << QStringList{ "mousemove", "1400", "300", "key", "Escape" };
    QTest::newRow("left button") << QStringList{ "click", "1" };
    QTest::newRow("right button") << QStringList{ "click", "3" };
}

void tst_E2eFullScreen::pressEndsIt()
{
    QFETCH(QStringList, lInput);

    startPelko(Qt::green);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(xdotool(lInput));
    QVERIFY(waitForExit());
}

void tst_E2eFullScreen::wheelDoesNotEndIt()
{
    startPelko(Qt::green);
    if (QTest::currentTestFailed())
        return;
    QVERIFY(xdotool({ "click", "4", "click", "5" }));
    QVERIFY(!pPelko->waitForFinished(1000));

    QVERIFY(xdotool({ "key", "a" }));
    QVERIFY(waitForExit());
}

void tst_E2eFullScreen::twelfthMoveEndsIt_data()
{
    QTest::addColumn<bool>("bBothMonitors");

    QTest::newRow("on one monitor") << false;
    QTest::newRow("over both monitors") << true;
}

void tst_E2eFullScreen::twelfthMoveEndsIt()
{
    QFETCH(bool, bBothMonitors);

    startPelko(Qt::green);
    if (QTest::currentTestFailed())
        return;

    // Showing the windows moves nothing. The moves are spaced out because
    // Qt merges moves that queue up, which would count fewer.
    for (int i = 1; i <= 12; ++i) {
        const QPoint point = bBothMonitors && i % 2 == 0 ? QPoint(1200 + i, 300) : QPoint(300 + 3 * i, 300);
        QVERIFY(xdotool({ "mousemove", QString::number(point.x()), QString::number(point.y()) }));
        if (i < 12)
            QVERIFY2(!pPelko->waitForFinished(150), qPrintable(QString("ended after move %1").arg(i)));
    }
    QVERIFY(waitForExit());
}

PELKO_E2E_MAIN(tst_E2eFullScreen, TwoMonitors)

#include "tst_e2e_fullscreen.moc"
