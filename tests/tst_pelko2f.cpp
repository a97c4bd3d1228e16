/*
 * Tests the preview window Pelko2F against the fake window-system layer: it embeds itself into a
 * host handle and takes the host's client rectangle, it stays open under mouse and key input, and
 * it closes only on destroy or system-command messages. Probe exposes the protected nativeEvent
 * and the frame image so that the tests can reach them.
 */
#include "Pelko2F.h"

#include "platform_fake.h"

#include <QImage>
#include <QTest>

#include <string>
#include <vector>

namespace {

// Matches FakePlatform::hHost as set in init, so clientRect succeeds for this handle and fails for
// any other.
const HWND hHost = 4242;

// Opens the native-event hook and the frame buffer to the test.
class Probe : public Pelko2F
{
    Q_OBJECT

public:
    explicit Probe(const HWND& host) : Pelko2F(host, nullptr) {}
    using Pelko2F::nativeEvent;
    const QImage* frame() const { return pImage; }
};

std::vector<std::string> embedCalls(const Probe& window, HWND hParent)
{
    const std::string sChild = std::to_string(HWND(window.winId()));
    const std::string sParent = std::to_string(hParent);
    // The exact log that construction should leave: setParent before clientRect, and no running
    // entry.
    return {"setParent " + sChild + " " + sParent, "clientRect " + sParent};
}

} // namespace

class TestPelko2F : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void takesHostClientArea_data();
    void takesHostClientArea();
    void noSuchHost_data();
    void noSuchHost();
    void keepsCursorAndIgnoresInput();
    void nativeEvent_data();
    void nativeEvent();
    void nullMessage();
};

void TestPelko2F::init()
{
    FakePlatform::reset();
    FakePlatform::hHost = hHost;
}

void TestPelko2F::takesHostClientArea_data()
{
    QTest::addColumn<QRect>("client");  // left, top, right, bottom as given
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QSize>("size");
    QTest::newRow("152x112") << QRect(QPoint(0, 0), QPoint(152, 112)) << QPoint(0, 0) << QSize(152, 112);
    QTest::newRow("below the size hint") << QRect(QPoint(0, 0), QPoint(5, 5)) << QPoint(0, 0) << QSize(5, 5);
    QTest::newRow("zero width") << QRect(QPoint(0, 0), QPoint(0, 112)) << QPoint(0, 0) << QSize(0, 112);
    QTest::newRow("empty") << QRect(QPoint(0, 0), QPoint(0, 0)) << QPoint(0, 0) << QSize(0, 0);
    // Not what a client rectangle holds, but it shows which member goes where.
    QTest::newRow("offset") << QRect(QPoint(10, 20), QPoint(110, 70)) << QPoint(10, 20) << QSize(100, 50);
}

void TestPelko2F::takesHostClientArea()
{
    QFETCH(QRect, client);
    QFETCH(QPoint, pos);
    QFETCH(QSize, size);
    // hostRect takes right and bottom as given, and the expected size is right minus left by
    // bottom minus top; the offset row gives 110-10 by 70-20, which is 100x50.
    FakePlatform::hostRect = {client.left(), client.top(), client.right(), client.bottom()};

    Probe window(hHost);
    // Embedded first, then sized; never announced as a running screensaver.
    QCOMPARE(FakePlatform::log(), embedCalls(window, hHost));
    QVERIFY(!window.isVisible());
    QCOMPARE(window.pos(), pos);
    QCOMPARE(window.size(), size);

    window.show();
    // An empty size leaves the frame image null rather than zero-sized.
    if (size.isEmpty())
        QVERIFY(window.frame()->isNull());
    else
        QCOMPARE(window.frame()->size(), size);
}

void TestPelko2F::noSuchHost_data()
{
    QTest::addColumn<quintptr>("host");
    QTest::newRow("0") << quintptr(0);
    QTest::newRow("unknown") << quintptr(77);
}

void TestPelko2F::noSuchHost()
{
    QFETCH(quintptr, host);
    // Braces keep this from being read as a function declaration taking an HWND named host.
    Probe window{HWND(host)};
    QCOMPARE(FakePlatform::log(), embedCalls(window, HWND(host)));
    QCOMPARE(window.pos(), QPoint(0, 0));
    // With no usable host the window stays at the origin with its own minimum size hint.
    QCOMPARE(window.size(), window.minimumSizeHint());
}

void TestPelko2F::keepsCursorAndIgnoresInput()
{
    FakePlatform::hostRect = {0, 0, 152, 112};
    Probe window(hHost);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));

    // WA_SetCursor is clear, so no cursor was ever set on the preview and it keeps the default
    // arrow.
    QVERIFY(!window.testAttribute(Qt::WA_SetCursor));
    QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    // Moves, clicks and an Escape key that would end a full-screen window must leave the preview
    // visible.
    for (int i = 0; i < 20; ++i)
        QTest::mouseMove(&window, QPoint(10 + i, 10 + i));
    QTest::mouseClick(&window, Qt::LeftButton);
    QTest::mouseDClick(&window, Qt::RightButton);
    QTest::keyClick(&window, Qt::Key_Escape);
    QTest::keyClick(&window, Qt::Key_A);
    // Gives any queued close a chance to run before visibility is checked.
    QTest::qWait(50);

    QVERIFY(window.isVisible());
}

void TestPelko2F::nativeEvent_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<bool>("closes");
    QTest::newRow("destroy") << int(Platform::MessageDestroy) << true;
    QTest::newRow("system command") << int(Platform::MessageSystemCommand) << true;
    QTest::newRow("close and others") << int(Platform::MessageOther) << false;
}

void TestPelko2F::nativeEvent()
{
    QFETCH(int, kind);
    QFETCH(bool, closes);
    Probe window(hHost);
    window.show();

    // Only kind is given, so uMark keeps its default and classify reads the kind.
    FakePlatform::FakeMessage message = {Platform::Message(kind)};
    long iResult = 12345;
    QCOMPARE(window.nativeEvent("xcb_generic_event_t", &message, &iResult), closes);
    // The result slot is never written, whether the message is handled or not.
    QCOMPARE(iResult, 12345L);
    QCOMPARE(window.isVisible(), !closes);
    // Closing the one window is what ends the event loop.
    QVERIFY(window.testAttribute(Qt::WA_QuitOnClose));
}

void TestPelko2F::nullMessage()
{
    Probe window(hHost);
    window.show();
    long iResult = 12345;
    QVERIFY(!window.nativeEvent("xcb_generic_event_t", nullptr, &iResult));
    QCOMPARE(iResult, 12345L);
    QVERIFY(window.isVisible());
}

QTEST_MAIN(TestPelko2F)
#include "tst_pelko2f.moc"
