#include "xserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

#include <functional>
#include <memory>

// The settings dialog as a person uses it: Pelko.scr started with no mode,
// looked at on screen, driven by real keys and clicks, and the settings
// file read back with a plain reader. There is no window manager, so a
// window becomes active only when clicked; the preview ignores clicks,
// which makes it the place to click.
class tst_E2eSettings : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsLiveSwarmUnderTitle();
    void okStoresChoiceForFullScreen();
    void closeStoresNothing_data();
    void closeStoresNothing();
    void okThatCannotSaveSaysSo();

private:
    void start(const QStringList& lArguments);
    bool endsWithExitCode0();
    QRect waitForWindow(int iNumber = 1);
    void clickPreview();

    QTemporaryDir dir;
    QString sPelko;
    QString sIni;
    std::unique_ptr<QProcess> pProcess;
    QRect dialog;
};

namespace {

const QRgb rgbGreen = 0xff00ff00;  // Qt's green, the default fly colour
const QRgb rgbRed = 0xffff0000;
const QRgb rgbWhite = 0xffffffff;

QByteArray xdotoolOutput(const QStringList& lArguments)
{
    QProcess process;
    process.start("xdotool", lArguments);
    process.waitForFinished(5000);
    return process.readAllStandardOutput();
}

// Real input through the X server's test extension.
void xdotool(const QStringList& lArguments)
{
    QCOMPARE(QProcess::execute("xdotool", lArguments), 0);
    // Let the program under test handle it before the next step.
    QTest::qWait(300);
}

QImage grab(const QRect& rect)
{
    return QGuiApplication::primaryScreen()
        ->grabWindow(0, rect.x(), rect.y(), rect.width(), rect.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace

void tst_E2eSettings::initTestCase()
{
    QVERIFY(dir.isValid());
    sPelko = copyPelko(dir.path());
    QVERIFY(!sPelko.isEmpty());
    sIni = dir.filePath("Pelko.ini");
}

void tst_E2eSettings::init()
{
    QFile::remove(sIni);
    QDir().rmdir(sIni);
}

void tst_E2eSettings::cleanup()
{
    if (pProcess && pProcess->state() != QProcess::NotRunning) {
        pProcess->kill();
        pProcess->waitForFinished(5000);
    }
    pProcess.reset();
}

void tst_E2eSettings::start(const QStringList& lArguments)
{
    pProcess.reset(new QProcess);
    pProcess->setWorkingDirectory(dir.path());
    pProcess->start(sPelko, lArguments);
    QVERIFY(pProcess->waitForStarted(5000));
}

bool tst_E2eSettings::endsWithExitCode0()
{
    // It may have ended already, while the test waited for input to land.
    if (pProcess->state() != QProcess::NotRunning && !pProcess->waitForFinished(10000))
        return false;
    return pProcess->exitStatus() == QProcess::NormalExit && pProcess->exitCode() == 0;
}

// The geometry of the program's last window once it has iNumber visible
// windows, drawn.
QRect tst_E2eSettings::waitForWindow(int iNumber)
{
    const QString sPid = QString::number(pProcess->processId());
    QList<QByteArray> lWindows;
    waitFor([&] {
        lWindows = xdotoolOutput({ "search", "--onlyvisible", "--pid", sPid }).split('\n');
        lWindows.removeAll(QByteArray());
        return lWindows.size() == iNumber;
    });
    if (lWindows.size() != iNumber)
        return QRect();
    QRect rect;
    const QByteArray shell = xdotoolOutput({ "getwindowgeometry", "--shell", lWindows.last() });
    for (const QByteArray& line : shell.split('\n')) {
        const QList<QByteArray> pair = line.split('=');
        if (pair.size() != 2)
            continue;
        const int iValue = pair.at(1).toInt();
        if (pair.at(0) == "X")
            rect.moveLeft(iValue);
        else if (pair.at(0) == "Y")
            rect.moveTop(iValue);
        else if (pair.at(0) == "WIDTH")
            rect.setWidth(iValue);
        else if (pair.at(0) == "HEIGHT")
            rect.setHeight(iValue);
    }
    QTest::qWait(300);
    return rect;
}

// The swarm fills the upper part of the dialog, left of its credits.
void tst_E2eSettings::clickPreview()
{
    const QPoint point = dialog.topLeft() + QPoint(dialog.width() / 5, dialog.height() / 6);
    xdotool({ "mousemove", QString::number(point.x()), QString::number(point.y()), "click", "1" });
}

void tst_E2eSettings::showsLiveSwarmUnderTitle()
{
    start({});
    dialog = waitForWindow();
    QVERIFY(!dialog.isEmpty());

    // The white title stands in the black preview at the top of the dialog.
    const QRect title(dialog.x(), dialog.y(), dialog.width(), dialog.height() / 5);
    const QImage top = grab(title);
    QVERIFY2(countPixels(top, rgbWhite) > 50, "no white title");
    QVERIFY(countPixels(top, 0xff000000) > top.width() * top.height() / 4);

    // Green flies that move from frame to frame.
    const QImage first = grab(dialog);
    QVERIFY(countPixels(first, rgbGreen) > 100);
    QVERIFY(waitFor([&] { return grab(dialog) != first; }));

    // Clicks and keys on the preview end nothing, unlike full screen.
    clickPreview();
    xdotool({ "mousemove_relative", "--", "20", "10" });
    QVERIFY(pProcess->state() == QProcess::Running);
    QVERIFY(!QFile::exists(sIni));
}

void tst_E2eSettings::okStoresChoiceForFullScreen()
{
    start({});
    dialog = waitForWindow();
    QVERIFY(!dialog.isEmpty());
    clickPreview();

    // Focus starts on OK; Cancel and the colour button follow it.
    xdotool({ "key", "Tab", "Tab", "space" });
    const QRect colorDialog = waitForWindow(2);
    QVERIFY(!colorDialog.isEmpty());
    // An empty spot at the colour dialog's lower left makes it active.
    const QPoint spot = colorDialog.bottomLeft() + QPoint(10, -10);
    xdotool({ "mousemove", QString::number(spot.x()), QString::number(spot.y()), "click", "1" });
    xdotool({ "key", "alt+h", "ctrl+a" });
    xdotool({ "type", "#ff0000" });
    xdotool({ "key", "Return" });
    QVERIFY(waitForWindow(1) == dialog);

    // The preview shows red at once; nothing is stored yet.
    QVERIFY(waitFor([&] { return countPixels(grab(dialog), rgbRed) > 100; }));
    QCOMPARE(countPixels(grab(dialog), rgbGreen), 0);
    QVERIFY(!QFile::exists(sIni));

    // From the colour button to the slider: two pages up and one step
    // down from 1000, then Return for the default button, OK.
    clickPreview();
    xdotool({ "key", "Tab", "Page_Up", "Page_Up", "Left", "Return" });
    QVERIFY(endsWithExitCode0());

    QSettings settings(sIni, QSettings::IniFormat);
    QCOMPARE(QColor(settings.value("Color").toString()), QColor(255, 0, 0));
    QCOMPARE(settings.value("Fly").toInt(), 1999);

    // The next full-screen run flies in red.
    start({ "/s" });
    const QRect screen = waitForWindow();
    QCOMPARE(screen, QRect(0, 0, 1024, 768));
    QVERIFY(waitFor([&] { return countPixels(grab(screen), rgbRed) > 100; }));
    QCOMPARE(countPixels(grab(screen), rgbGreen), 0);
    xdotool({ "key", "x" });
    QVERIFY(endsWithExitCode0());
}

void tst_E2eSettings::closeStoresNothing_data()
{
    QTest::addColumn<QStringList>("lKeys");

    QTest::newRow("esc") << QStringList { "Escape" };
    // From OK to Cancel.
    QTest::newRow("cancel") << QStringList { "Tab", "space" };
}

void tst_E2eSettings::closeStoresNothing()
{
    QFETCH(QStringList, lKeys);

    start({});
    dialog = waitForWindow();
    QVERIFY(!dialog.isEmpty());
    clickPreview();
    // The fly count changes first, and is dropped.
    xdotool({ "key", "Tab", "Tab", "Tab", "Page_Up" });
    xdotool({ "key", "shift+Tab", "shift+Tab", "shift+Tab" });
    xdotool(QStringList { "key" } + lKeys);

    QVERIFY(endsWithExitCode0());
    QVERIFY(!QFile::exists(sIni));
}

// A folder in the file's place: it cannot be read, so the swarm starts
// with the defaults, and it cannot be written, even by root, so OK warns
// and the dialog stays open with the choice until the folder is fixed.
void tst_E2eSettings::okThatCannotSaveSaysSo()
{
    QVERIFY(QDir().mkdir(sIni));
    start({});
    dialog = waitForWindow();
    QVERIFY(!dialog.isEmpty());
    QVERIFY(waitFor([&] { return countPixels(grab(dialog), rgbGreen) > 100; }));

    // One page up from 1000 on the slider, then Return for OK.
    clickPreview();
    xdotool({ "key", "Tab", "Tab", "Tab", "Page_Up", "Return" });
    const QRect box = waitForWindow(2);
    QVERIFY2(!box.isEmpty(), "no message box");
    QVERIFY(dialog.contains(box.center()));
    QVERIFY(pProcess->state() == QProcess::Running);
    QVERIFY(QDir(sIni).isEmpty());

    // The box's default button closes it, and the dialog is still there.
    const QPoint spot = box.bottomLeft() + QPoint(10, -10);
    xdotool({ "mousemove", QString::number(spot.x()), QString::number(spot.y()), "click", "1" });
    xdotool({ "key", "Return" });
    QVERIFY(waitForWindow(1) == dialog);
    QVERIFY(pProcess->state() == QProcess::Running);

    QVERIFY(QDir().rmdir(sIni));
    clickPreview();
    xdotool({ "key", "Return" });
    QVERIFY(endsWithExitCode0());
    QSettings settings(sIni, QSettings::IniFormat);
    QCOMPARE(QColor(settings.value("Color").toString()), QColor(Qt::green));
    QCOMPARE(settings.value("Fly").toInt(), 1500);
}

PELKO_E2E_MAIN(tst_E2eSettings, OneScreen)

#include "tst_e2e_settings.moc"
