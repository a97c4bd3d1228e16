#include "xserver.h"

#include <QDeadlineTimer>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <xcb/xcb.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>

// Preview mode as the screensaver host uses it: a host window of its own,
// Pelko.scr started with "/p" and the host's id, real input over it, and
// the host destroyed at the end. The host lives on a connection of the
// test's own, so Qt's event handling never sees it.
class tst_E2ePreview : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();
    void embedsAnimatesAndEndsWithHost();
    void tinyHostKeepsRunning();
    void hostHandle_data();
    void hostHandle();

private:
    xcb_window_t createHost(int iWidth, int iHeight);
    void destroyHost();
    void start(const QStringList& lArguments);
    bool isRunning() const;
    void destroyHostAndExpectExit();

    QVector<xcb_window_t> children(xcb_window_t window) const;
    QRect geometry(xcb_window_t window) const;
    bool isViewable(xcb_window_t window) const;
    quint32 pidOf(xcb_window_t window) const;
    QImage grab(xcb_window_t window) const;
    xcb_window_t waitForEmbedded();
    xcb_window_t waitForTopLevel();

    xcb_connection_t* pConnection = nullptr;
    xcb_screen_t* pScreen = nullptr;
    xcb_atom_t aPid = XCB_ATOM_NONE;
    QTemporaryDir dir;
    QString sPelko;
    xcb_window_t host = XCB_WINDOW_NONE;
    std::unique_ptr<QProcess> pProcess;
};

namespace {

const QRgb rgbGreen = 0xff00ff00;  // Qt's green, the default fly colour
const QRgb rgbBlack = 0xff000000;

// Real input through the X server's test extension.
void xdotool(const QStringList& lArguments)
{
    QCOMPARE(QProcess::execute("xdotool", lArguments), 0);
}

// X errors in what Pelko has printed so far. Only up to the host's end:
// the server destroys Pelko's window with the host, and until Qt has closed
// it, each request Qt still makes on it (painting included) gets an error.
QList<QByteArray> xErrors(QProcess* pProcess)
{
    QList<QByteArray> errors;
    for (const QByteArray& line : pProcess->readAllStandardError().split('\n'))
        if (line.contains("XCB error"))
            errors << line;
    return errors;
}

} // namespace

void tst_E2ePreview::initTestCase()
{
    pConnection = xcb_connect(nullptr, nullptr);
    QVERIFY(!xcb_connection_has_error(pConnection));
    pScreen = xcb_setup_roots_iterator(xcb_get_setup(pConnection)).data;
    QVERIFY(pScreen);
    const char* sName = "_NET_WM_PID";
    xcb_intern_atom_reply_t* pReply = xcb_intern_atom_reply(
        pConnection, xcb_intern_atom(pConnection, 0, uint16_t(strlen(sName)), sName), nullptr);
    QVERIFY(pReply);
    aPid = pReply->atom;
    std::free(pReply);
    QVERIFY(dir.isValid());
    sPelko = copyPelko(dir.path());
    QVERIFY(!sPelko.isEmpty());
}

void tst_E2ePreview::cleanupTestCase()
{
    xcb_disconnect(pConnection);
}

void tst_E2ePreview::init()
{
    QVERIFY(!QFile::exists(dir.filePath("Pelko.ini")));
}

void tst_E2ePreview::cleanup()
{
    if (pProcess && pProcess->state() != QProcess::NotRunning) {
        pProcess->kill();
        pProcess->waitForFinished(5000);
    }
    pProcess.reset();
    destroyHost();
}

xcb_window_t tst_E2ePreview::createHost(int iWidth, int iHeight)
{
    host = xcb_generate_id(pConnection);
    const uint32_t aValues[] = { pScreen->white_pixel, 1 };
    xcb_create_window(pConnection, XCB_COPY_FROM_PARENT, host, pScreen->root,
                      10, 10, uint16_t(iWidth), uint16_t(iHeight), 0,
                      XCB_WINDOW_CLASS_INPUT_OUTPUT, pScreen->root_visual,
                      XCB_CW_BACK_PIXEL | XCB_CW_OVERRIDE_REDIRECT, aValues);
    xcb_map_window(pConnection, host);
    xcb_flush(pConnection);
    return host;
}

void tst_E2ePreview::destroyHost()
{
    if (host == XCB_WINDOW_NONE)
        return;
    xcb_destroy_window(pConnection, host);
    xcb_flush(pConnection);
    host = XCB_WINDOW_NONE;
}

void tst_E2ePreview::start(const QStringList& lArguments)
{
    pProcess.reset(new QProcess);
    pProcess->setWorkingDirectory(dir.path());
    pProcess->start(sPelko, lArguments);
    QVERIFY(pProcess->waitForStarted(5000));
}

bool tst_E2ePreview::isRunning() const
{
    return pProcess->state() == QProcess::Running;
}

// Destroying the host ends preview mode: the process exits with code 0.
void tst_E2ePreview::destroyHostAndExpectExit()
{
    QCOMPARE(xErrors(pProcess.get()), QList<QByteArray>());
    destroyHost();
    QVERIFY(pProcess->waitForFinished(5000));
    QCOMPARE(pProcess->exitStatus(), QProcess::NormalExit);
    QCOMPARE(pProcess->exitCode(), 0);
}

QVector<xcb_window_t> tst_E2ePreview::children(xcb_window_t window) const
{
    QVector<xcb_window_t> windows;
    xcb_query_tree_reply_t* pReply = xcb_query_tree_reply(
        pConnection, xcb_query_tree(pConnection, window), nullptr);
    if (!pReply)
        return windows;
    const xcb_window_t* pChildren = xcb_query_tree_children(pReply);
    for (int i = 0; i < xcb_query_tree_children_length(pReply); ++i)
        windows << pChildren[i];
    std::free(pReply);
    return windows;
}

QRect tst_E2ePreview::geometry(xcb_window_t window) const
{
    xcb_get_geometry_reply_t* pReply = xcb_get_geometry_reply(
        pConnection, xcb_get_geometry(pConnection, window), nullptr);
    if (!pReply)
        return QRect();
    const QRect rect(pReply->x, pReply->y, pReply->width, pReply->height);
    std::free(pReply);
    return rect;
}

bool tst_E2ePreview::isViewable(xcb_window_t window) const
{
    xcb_get_window_attributes_reply_t* pReply = xcb_get_window_attributes_reply(
        pConnection, xcb_get_window_attributes(pConnection, window), nullptr);
    const bool bViewable = pReply && pReply->map_state == XCB_MAP_STATE_VIEWABLE;
    std::free(pReply);
    return bViewable;
}

quint32 tst_E2ePreview::pidOf(xcb_window_t window) const
{
    xcb_get_property_reply_t* pReply = xcb_get_property_reply(
        pConnection,
        xcb_get_property(pConnection, 0, window, aPid, XCB_ATOM_CARDINAL, 0, 1),
        nullptr);
    quint32 uPid = 0;
    if (pReply && xcb_get_property_value_length(pReply) == 4)
        uPid = *static_cast<const quint32*>(xcb_get_property_value(pReply));
    std::free(pReply);
    return uPid;
}

// What the screen shows inside the window, its children included.
QImage tst_E2ePreview::grab(xcb_window_t window) const
{
    const QRect rect = geometry(window);
    xcb_get_image_reply_t* pReply = xcb_get_image_reply(
        pConnection,
        xcb_get_image(pConnection, XCB_IMAGE_FORMAT_Z_PIXMAP, window, 0, 0,
                      uint16_t(rect.width()), uint16_t(rect.height()), ~0u),
        nullptr);
    if (!pReply)
        return QImage();
    // 24-bit depth in 32-bit pixels, as this server keeps them.
    const QImage image = QImage(xcb_get_image_data(pReply), rect.width(), rect.height(),
                                QImage::Format_RGB32).copy();
    std::free(pReply);
    return image;
}

// Pelko's window once it is the host's one viewable child.
xcb_window_t tst_E2ePreview::waitForEmbedded()
{
    xcb_window_t window = XCB_WINDOW_NONE;
    waitFor([&] {
        const QVector<xcb_window_t> windows = children(host);
        window = windows.size() == 1 && isViewable(windows.first()) ? windows.first()
                                                                      : xcb_window_t(XCB_WINDOW_NONE);
        return window != XCB_WINDOW_NONE || !isRunning();
    });
    return window;
}

// Pelko's shown top-level window, found by its process id.
xcb_window_t tst_E2ePreview::waitForTopLevel()
{
    const quint32 uPid = quint32(pProcess->processId());
    xcb_window_t window = XCB_WINDOW_NONE;
    waitFor([&] {
        for (xcb_window_t candidate : children(pScreen->root))
            if (pidOf(candidate) == uPid && isViewable(candidate))
                window = candidate;
        return window != XCB_WINDOW_NONE || !isRunning();
    });
    return window;
}

void tst_E2ePreview::embedsAnimatesAndEndsWithHost()
{
    createHost(152, 112);
    start({ "/p", QString::number(host) });
    const xcb_window_t window = waitForEmbedded();
    QVERIFY(window != XCB_WINDOW_NONE);
    QCOMPARE(geometry(window), QRect(0, 0, 152, 112));

    // The swarm covers the whole host: black with green flies, nothing of
    // the host's white left.
    QImage image;
    QVERIFY(waitFor([&] {
        image = grab(host);
        const int nGreen = countPixels(image, rgbGreen);
        return nGreen > 20 && nGreen + countPixels(image, rgbBlack) == 152 * 112;
    }));

    // Moves, clicks and key presses over the preview leave it running.
    for (int i = 0; i < 15; ++i)
        xdotool({ "mousemove", QString::number(20 + 5 * i), QString::number(20 + 3 * i) });
    xdotool({ "click", "1" });
    xdotool({ "click", "3" });
    xdotool({ "key", "a", "Escape", "space" });
    QTest::qWait(500);
    QVERIFY(isRunning());
    QCOMPARE(children(host), QVector<xcb_window_t>{ window });
    const QImage later = grab(host);
    QVERIFY(countPixels(later, rgbGreen) > 20);
    QVERIFY(later != image);  // still animating

    destroyHostAndExpectExit();
}

// 5 by 5 pixels give the swarm a spread of 0.
void tst_E2ePreview::tinyHostKeepsRunning()
{
    createHost(5, 5);
    start({ "/p", QString::number(host) });
    const xcb_window_t window = waitForEmbedded();
    QVERIFY(window != XCB_WINDOW_NONE);
    QCOMPARE(geometry(window), QRect(0, 0, 5, 5));
    QVERIFY(waitFor([&] { return countPixels(grab(host), rgbGreen) > 0; }));
    QTest::qWait(1500);  // three flights
    QVERIFY(isRunning());

    destroyHostAndExpectExit();
}

void tst_E2ePreview::hostHandle_data()
{
    // %1 is the host's id in decimal, %2 in hexadecimal, %3 the id plus 2^32.
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<bool>("embedded");
    QTest::newRow("decimal") << QStringList{ "/p", "%1" } << true;
    QTest::newRow("capital P") << QStringList{ "/P", "%1" } << true;
    QTest::newRow("further arguments") << QStringList{ "/p", "%1", "x" } << true;
    QTest::newRow("0") << QStringList{ "/p", "0" } << false;
    QTest::newRow("empty") << QStringList{ "/p", "" } << false;
    QTest::newRow("letters") << QStringList{ "/p", "host" } << false;
    QTest::newRow("trailing letters") << QStringList{ "/p", "%1px" } << false;
    QTest::newRow("0x prefix") << QStringList{ "/p", "0x%2" } << false;
    QTest::newRow("2147483648") << QStringList{ "/p", "2147483648" } << false;
    QTest::newRow("above 32 bits") << QStringList{ "/p", "%3" } << false;
    QTest::newRow("-5") << QStringList{ "/p", "-5" } << false;
    QTest::newRow("missing") << QStringList{ "/p" } << false;
}

void tst_E2ePreview::hostHandle()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, embedded);
    createHost(152, 112);
    for (QString& sArgument : arguments)
        sArgument.replace("%1", QString::number(host))
            .replace("%2", QString::number(host, 16))
            .replace("%3", QString::number(quint64(host) + (quint64(1) << 32)));
    start(arguments);

    if (embedded) {
        const xcb_window_t window = waitForEmbedded();
        QVERIFY(window != XCB_WINDOW_NONE);
        QCOMPARE(geometry(window), QRect(0, 0, 152, 112));
        destroyHostAndExpectExit();
        return;
    }

    // No window by that handle: a top-level window at the origin, two
    // logical inches square (Qt takes the inch from the screen's size in
    // millimetres), and the host left alone.
    const xcb_window_t window = waitForTopLevel();
    QVERIFY(window != XCB_WINDOW_NONE);
    const int iInches2 = qRound(2 * 25.4 * pScreen->width_in_pixels / pScreen->width_in_millimeters);
    QCOMPARE(geometry(window), QRect(0, 0, iInches2, iInches2));
    QVERIFY(children(host).isEmpty());
    QVERIFY(isRunning());
    pProcess->terminate();
    QVERIFY(pProcess->waitForFinished(5000));
    QCOMPARE(xErrors(pProcess.get()), QList<QByteArray>());
}

PELKO_E2E_MAIN(tst_E2ePreview, OneScreen)

#include "tst_e2e_preview.moc"
