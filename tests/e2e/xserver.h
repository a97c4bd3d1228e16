#ifndef XSERVER_H
#define XSERVER_H

#include <QApplication>
#include <QByteArray>
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QtTest>

#include <sys/types.h>

#include <functional>

// A private X server for one test binary; DISPLAY points at it while it runs.
// OneScreen is Xvfb at 1024x768; TwoMonitors is one X screen with two RandR
// outputs, 1024x768 at (0,0) and 800x600 at (1024,0), as desktops have them.
class XServer
{
public:
    enum Layout { OneScreen, TwoMonitors };
    explicit XServer(Layout layout);   // starts it, blocks until it accepts clients, sets DISPLAY
    ~XServer();                         // stops it
    bool isRunning() const;
    QString display() const;            // e.g. ":63"

private:
    Q_DISABLE_COPY(XServer)

    bool start(const QStringList& lArguments);
    bool addSecondMonitor();
    void stop();

    QTemporaryDir dir;
    QString sDisplay;
    QByteArray previousDisplay;
    mutable pid_t pid;
};

// main() for an end-to-end QtTest: starts the server before the QApplication exists.
// The layout may be given as TwoMonitors or as XServer::TwoMonitors.
#define PELKO_E2E_MAIN(TestClass, layout) \
    struct TestClass##Layout : XServer \
    { \
        static Layout value() { return layout; } \
    }; \
    int main(int argc, char** argv) \
    { \
        XServer server(TestClass##Layout::value()); \
        if (!server.isRunning()) { \
            qCritical("No private X server could be started"); \
            return 1; \
        } \
        QTest::Internal::callInitMain<TestClass>(); \
        QApplication app(argc, argv); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        TestClass tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }

// Polls isDone every 50 ms for up to iMs; false if it never came true.
bool waitFor(const std::function<bool()>& isDone, int iMs = 5000);

// How many pixels of image are exactly rgb.
int countPixels(const QImage& image, QRgb rgb);

// Copies the real Pelko.scr into dir (so its Pelko.ini beside it is private to the test) and returns the copy's path.
QString copyPelko(const QString& dir);

#endif
