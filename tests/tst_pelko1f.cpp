/*
 * Tests the full-screen window Pelko1F: which input events make it quit the application, that
 * mouse moves are counted across all of its windows, and that it blanks the cursor, logs running 1
 * when built and running 0 when destroyed. Events are sent synchronously inside a single pass of
 * the application loop, run by quits.
 */
#include "Pelko1F.h"

#include "platform_fake.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <functional>

namespace {

// Any code other than the 0 of a quit would do; it only tells the two outcomes apart.
const int iStillRunning = 7;

// Runs the application's loop around one synchronous action and tells
// whether the action called QCoreApplication::quit(): the loop returns 0
// then, and iStillRunning otherwise.
bool quits(const std::function<void()>& action)
{
    // exit is requested before the action, so the loop ends after this one pass; a quit() inside
    // the action then overrides the code with 0.
    QTimer::singleShot(0, qApp, [action] {
        QCoreApplication::exit(iStillRunning);
        action();
    });
    return QApplication::exec() == 0;
}

void send(QWidget* pWindow, QEvent::Type type)
{
    if (type == QEvent::KeyPress || type == QEvent::KeyRelease) {
        QKeyEvent event(type, Qt::Key_Shift, Qt::NoModifier);
        QCoreApplication::sendEvent(pWindow, &event);
    } else if (type == QEvent::Wheel) {
        QWheelEvent event(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, 120),
                          Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(pWindow, &event);
    } else {
        // Moves carry no button; presses, releases and double clicks use the right button.
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::RightButton;
        QMouseEvent event(type, QPointF(5, 5), button, button, Qt::NoModifier);
        QCoreApplication::sendEvent(pWindow, &event);
    }
}

} // namespace

class TestPelko1F : public QObject
{
    Q_OBJECT

private slots:
    void init() { FakePlatform::reset(); }

    void twelfthMoveOverAllWindowsQuits();
    void input_data();
    void input();
    void blankCursorAndAnnouncement();
};

// First, while the process-wide move count is still 0.
void TestPelko1F::twelfthMoveOverAllWindowsQuits()
{
    Pelko1F first;
    Pelko1F second;
    // Eleven moves alternating between the windows leave the loop running; the count is shared
    // across windows, so the twelfth, on second, quits.
    QVERIFY(!quits([&] {
        for (int i = 0; i < 11; ++i)
            send(i % 2 ? &second : &first, QEvent::MouseMove);
    }));
    QVERIFY(quits([&] { send(&second, QEvent::MouseMove); }));
    // Quitting does not restart the count: the very next move, on first, quits again.
    QVERIFY(quits([&] { send(&first, QEvent::MouseMove); }));
}

void TestPelko1F::input_data()
{
    QTest::addColumn<int>("type");
    QTest::addColumn<bool>("ends");
    QTest::newRow("key press") << int(QEvent::KeyPress) << true;
    QTest::newRow("button press") << int(QEvent::MouseButtonPress) << true;
    QTest::newRow("double click") << int(QEvent::MouseButtonDblClick) << true;
    QTest::newRow("key release") << int(QEvent::KeyRelease) << false;
    QTest::newRow("button release") << int(QEvent::MouseButtonRelease) << false;
    QTest::newRow("wheel") << int(QEvent::Wheel) << false;
}

void TestPelko1F::input()
{
    QFETCH(int, type);
    QFETCH(bool, ends);
    Pelko1F window;
    QCOMPARE(quits([&] { send(&window, QEvent::Type(type)); }), ends);
}

void TestPelko1F::blankCursorAndAnnouncement()
{
    {
        Pelko1F window;
        QCOMPARE(window.cursor().shape(), Qt::BlankCursor);
        QCOMPARE(FakePlatform::log(), std::vector<std::string>{"running 1"});
        QVERIFY(window.hasMouseTracking());
    }
    QCOMPARE(FakePlatform::log(), (std::vector<std::string>{"running 1", "running 0"}));
}

QTEST_MAIN(TestPelko1F)
#include "tst_pelko1f.moc"
