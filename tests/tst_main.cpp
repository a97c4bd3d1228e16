// main() itself, compiled in as pelkoMain, run once per case with its own
// QApplication. What happens inside its event loop is looked at from a
// function queued when the application object is built.
#include "platform_fake.h"
#include "xserver.h"

#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QTest>

#include <functional>

int pelkoMain(int argc, char** argv);

namespace {

// Set by a test case before runMain, run once inside pelkoMain's event loop, and cleared in
// cleanup so that a later case without one queues nothing.
std::function<void()> inLoop;

// Logs each full-screen window as it is shown, beside the fake layer's
// entries of its construction.
class ShowLogger : public QObject
{
protected:
    bool eventFilter(QObject* pObject, QEvent* pEvent) override
    {
        // Only Show events of Pelko1F windows are logged; returning false passes every event on
        // unchanged.
        if (pEvent->type() == QEvent::Show && pObject->inherits("Pelko1F"))
            FakePlatform::log().push_back("shown");
        return false;
    }
};

void queueInLoop()
{
    // One static filter serves every QApplication; it is installed again each time because each
    // case builds a new application object.
    static ShowLogger logger;
    QCoreApplication::instance()->installEventFilter(&logger);
    // Queued, so it runs once pelkoMain's loop processes events, after the windows built before
    // the loop exist.
    if (inLoop)
        QMetaObject::invokeMethod(QCoreApplication::instance(), inLoop, Qt::QueuedConnection);
}

int runMain(const QStringList& arguments)
{
    // argv[0] is a fixed program name, so a case lists only what follows it; the byte arrays stay
    // in storage until pelkoMain returns, since argv points into them.
    QList<QByteArray> storage{"Pelko.scr"};
    for (const QString& argument : arguments)
        storage << argument.toLocal8Bit();
    std::vector<char*> argv;
    for (QByteArray& argument : storage)
        argv.push_back(argument.data());
    argv.push_back(nullptr);
    int argc = int(storage.size());
    return pelkoMain(argc, argv.data());
}

QStringList visibleWindows()
{
    QStringList names;
    for (QWidget* pWidget : QApplication::topLevelWidgets())
        if (pWidget->isVisible())
            names << pWidget->metaObject()->className();
    return names;
}

} // namespace

class TestMain : public QObject
{
    Q_OBJECT

private slots:
    // qAddPreRoutine runs queueInLoop each time a QCoreApplication is constructed, which happens
    // inside every pelkoMain call.
    void initTestCase() { qAddPreRoutine(queueInLoop); }
    void init() { FakePlatform::reset(); }
    void cleanup() { inLoop = nullptr; }

    void mode_data();
    void mode();
    void fullScreenLifecycle();
};

void TestMain::mode_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<QString>("window");
    QTest::newRow("full screen") << QStringList{"/s"} << "Pelko1F";
    QTest::newRow("capital S") << QStringList{"/S"} << "Pelko1F";
    QTest::newRow("more after it") << QStringList{"/s", "/p", "12"} << "Pelko1F";
    QTest::newRow("Qt's options first") << QStringList{"-platform", "offscreen", "/s"} << "Pelko1F";
    QTest::newRow("preview") << QStringList{"/p", "0"} << "Pelko2F";
    QTest::newRow("preview, no handle") << QStringList{"/P"} << "Pelko2F";
    QTest::newRow("no argument") << QStringList{} << "Pelko3F";
    QTest::newRow("configure request") << QStringList{"/c:1234"} << "Pelko3F";
    QTest::newRow("only begins with /s") << QStringList{"/s:123"} << "Pelko3F";
    QTest::newRow("empty first argument") << QStringList{""} << "Pelko3F";
}

void TestMain::mode()
{
    QFETCH(QStringList, arguments);
    QFETCH(QString, window);
    QStringList seen;
    inLoop = [&seen] {
        // Checked inside the loop because pelkoMain's application object is gone once it returns.
        QCOMPARE(QCoreApplication::applicationName(), QString("Pelko Qt"));
        seen = visibleWindows();
        QCoreApplication::quit();
    };
    QCOMPARE(runMain(arguments), 0);
    // Guards against a loop that was never entered, where the comparisons below would pass on an
    // empty list.
    QVERIFY(!seen.isEmpty());
    for (const QString& name : seen)
        QCOMPARE(name, window);
}

// Every window built and announced before any is shown, then all shown,
// one per screen in place, before the loop; after it each announcement
// lowered before its window goes, the last window first.
void TestMain::fullScreenLifecycle()
{
    std::vector<std::string>& log = FakePlatform::log();
    int iScreens = 0;
    inLoop = [&] {
        log.push_back("loop");
        const QList<QScreen*> screens = QGuiApplication::screens();
        iScreens = screens.size();
        const QWidgetList windows = QApplication::topLevelWidgets();
        QWidget* pFirst = nullptr;
        for (QWidget* pWindow : windows) {
            QVERIFY(pWindow->isFullScreen());
            int j = 0;
            // Finds the screen whose geometry the window fills exactly; j ends at iScreens when
            // there is none.
            while (j < iScreens && screens.at(j)->geometry() != pWindow->geometry())
                ++j;
            QVERIFY2(j < iScreens, "a window off every screen");
            // The captured j tags each destroyed entry with its screen index, so the expected log
            // can check the order in which windows go.
            QObject::connect(pWindow, &QObject::destroyed,
                             [&log, j] { log.push_back("destroyed " + std::to_string(j)); });
            // pFirst ends up as the window on screen 0, which receives the key press.
            pFirst = j == 0 ? pWindow : pFirst;
        }
        QCOMPARE(windows.size(), iScreens);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [&log] { log.push_back("loop ended"); });
        // A key press is one of the inputs that makes a Pelko1F window quit the application, which
        // ends the loop.
        QTest::keyClick(pFirst, Qt::Key_Space);
    };
    QCOMPARE(runMain({"/s"}), 0);
    // Only the run on the private two-monitor server can insist on two screens; a headless run
    // takes whatever count the platform gives.
    if (qEnvironmentVariableIsSet("PELKO_TWO_MONITORS"))
        QCOMPARE(iScreens, 2);

    // With two screens the log is: running 1, running 1, shown, shown, loop, loop ended, running
    // 0, destroyed 1, running 0, destroyed 0.
    std::vector<std::string> expected(size_t(iScreens), "running 1");
    expected.insert(expected.end(), size_t(iScreens), "shown");
    expected.push_back("loop");
    expected.push_back("loop ended");
    for (int j = iScreens - 1; j >= 0; --j) {
        expected.push_back("running 0");
        expected.push_back("destroyed " + std::to_string(j));
    }
    QCOMPARE(log, expected);
}

// Run once headless, and once on a private X server with two monitors.
int main(int argc, char** argv)
{
    std::unique_ptr<XServer> server;
    // The server is built before qExec and before any QApplication, and it sets DISPLAY for each
    // application that pelkoMain builds.
    if (qEnvironmentVariableIsSet("PELKO_TWO_MONITORS")) {
        server.reset(new XServer(XServer::TwoMonitors));
        if (!server->isRunning())
            qFatal("No private X server could be started");
    }
    TestMain test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_main.moc"
