#include "xserver.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QStringList>

#include <cstdio>
#include <vector>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

// The server starts before any Qt application exists, so processes are
// started the POSIX way here: QProcess wants an event dispatcher.

namespace {

// Xorg's dummy driver: one screen whose frame buffer is large enough for
// both outputs side by side; RandR then lights the second output.
const char* const dummyConfig =
    "Section \"ServerFlags\"\n"
    "    Option \"AutoAddDevices\" \"false\"\n"
    "    Option \"AutoEnableDevices\" \"false\"\n"
    "EndSection\n"
    "Section \"Device\"\n"
    "    Identifier \"dummy\"\n"
    "    Driver \"dummy\"\n"
    "    VideoRam 16384\n"
    "EndSection\n"
    "Section \"Monitor\"\n"
    "    Identifier \"monitor\"\n"
    "    HorizSync 5.0-1000.0\n"
    "    VertRefresh 5.0-200.0\n"
    "EndSection\n"
    "Section \"Screen\"\n"
    "    Identifier \"screen\"\n"
    "    Device \"dummy\"\n"
    "    Monitor \"monitor\"\n"
    "    DefaultDepth 24\n"
    "    SubSection \"Display\"\n"
    "        Depth 24\n"
    "        Modes \"1024x768\"\n"
    "        Virtual 2048 1024\n"
    "    EndSubSection\n"
    "EndSection\n";

const int iStartSeconds = 30;

// Starts a program with stdin from /dev/null and stderr appended to sLog.
// stdout goes to iStdout (or sLog); iInherit stays open in the program.
pid_t spawn(const QStringList& lArguments, const QString& sLog, int iStdout, int iInherit)
{
    // Everything the child needs is prepared before fork().
    std::vector<QByteArray> vBytes;
    for (const QString& sArgument : lArguments)
        vBytes.push_back(sArgument.toLocal8Bit());
    std::vector<char*> vArgv;
    for (QByteArray& bytes : vBytes)
        vArgv.push_back(bytes.data());
    vArgv.push_back(nullptr);
    const QByteArray log = QFile::encodeName(sLog);

    const pid_t pid = fork();
    if (pid != 0)
        return pid;

    // The server goes down with the test even if the test crashes.
    prctl(PR_SET_PDEATHSIG, SIGTERM);
    const int iNull = open("/dev/null", O_RDONLY);
    const int iLog = open(log.constData(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    dup2(iNull, 0);
    dup2(iLog, 2);
    dup2(iStdout >= 0 ? iStdout : iLog, 1);
    if (iInherit >= 0)
        fcntl(iInherit, F_SETFD, 0);
    execvp(vArgv[0], vArgv.data());
    static const char aFailed[] = "cannot run the program (is its package installed?)\n";
    if (write(2, aFailed, sizeof aFailed - 1) < 0)
        _exit(126);
    _exit(127);
}

// Runs a program to its end and returns its exit code (-1 if it did not
// exit normally); its output goes to *pOutput.
int run(const QStringList& lArguments, const QString& sLog, QByteArray* pOutput)
{
    int aPipe[2];
    if (pipe2(aPipe, O_CLOEXEC) != 0)
        return -1;
    const pid_t pid = spawn(lArguments, sLog, aPipe[1], -1);
    close(aPipe[1]);
    char aBuffer[4096];
    ssize_t iRead;
    while ((iRead = read(aPipe[0], aBuffer, sizeof aBuffer)) > 0)
        pOutput->append(aBuffer, int(iRead));
    close(aPipe[0]);
    int iStatus = 0;
    if (pid < 0 || waitpid(pid, &iStatus, 0) != pid)
        return -1;
    return WIFEXITED(iStatus) ? WEXITSTATUS(iStatus) : -1;
}

int run(const QStringList& lArguments, const QString& sLog)
{
    QByteArray output;
    return run(lArguments, sLog, &output);
}

// Reads the display number the server writes once it accepts clients.
QString readDisplayNumber(int iFd)
{
    QByteArray number;
    QDeadlineTimer deadline(iStartSeconds * 1000);
    while (!number.endsWith('\n')) {
        pollfd poller = { iFd, POLLIN, 0 };
        if (poll(&poller, 1, int(deadline.remainingTime())) <= 0)
            return QString();
        char c;
        if (read(iFd, &c, 1) != 1)
            return QString();  // the server died
        number.append(c);
    }
    return QString::fromLatin1(number.trimmed());
}

} // namespace

XServer::XServer(Layout layout)
    : dir(QDir::tempPath() + "/pelko-xserver-XXXXXX"),
      previousDisplay(qgetenv("DISPLAY")),
      pid(-1)
{
    // Qt clients of the test (and Pelko.scr) must use this server even
    // where a headless platform is set in the environment.
    qputenv("QT_QPA_PLATFORM", "xcb");
    if (!dir.isValid())
        return;

    bool bStarted = false;
    if (layout == OneScreen) {
        bStarted = start({ "Xvfb", "-screen", "0", "1024x768x24" });
    } else {
        QFile config(dir.filePath("xorg.conf"));
        // An empty config folder keeps the machine's own xorg.conf.d out.
        const bool bConfig = QDir(dir.path()).mkdir("xorg.conf.d")
            && config.open(QIODevice::WriteOnly)
            && config.write(dummyConfig) > 0;
        config.close();
        bStarted = bConfig
            && start({ "Xorg", "-novtswitch", "-sharevts",
                       "-config", config.fileName(),
                       "-configdir", dir.filePath("xorg.conf.d"),
                       "-logfile", dir.filePath("Xorg.log") })
            && addSecondMonitor();
    }
    if (!bStarted) {
        QFile log(dir.filePath("server.log"));
        if (log.open(QIODevice::ReadOnly)) {
            const QByteArray text = log.readAll().right(3000);
            fprintf(stderr, "%s failed to start:\n%s\n",
                    layout == OneScreen ? "Xvfb" : "Xorg", text.constData());
        }
        stop();
    }
}

XServer::~XServer()
{
    stop();
}

bool XServer::isRunning() const
{
    if (pid > 0 && waitpid(pid, nullptr, WNOHANG) != 0)
        pid = -1;  // it has ended (and is reaped now)
    return pid > 0;
}

QString XServer::display() const
{
    return sDisplay;
}

bool XServer::start(const QStringList& lArguments)
{
    int aPipe[2];
    if (pipe2(aPipe, O_CLOEXEC) != 0)
        return false;
    // -displayfd: the server picks a free display itself, so tests can run
    // side by side, and reports it once it accepts clients.
    QStringList lCommand = lArguments;
    lCommand.insert(1, "-displayfd");
    lCommand.insert(2, QString::number(aPipe[1]));
    lCommand << "-nolisten" << "tcp" << "-noreset";
    pid = spawn(lCommand, dir.filePath("server.log"), -1, aPipe[1]);
    close(aPipe[1]);
    const QString sNumber = pid > 0 ? readDisplayNumber(aPipe[0]) : QString();
    close(aPipe[0]);
    if (sNumber.isEmpty() || !isRunning())
        return false;
    sDisplay = ":" + sNumber;
    qputenv("DISPLAY", sDisplay.toLatin1());
    return true;
}

// Lights the first disconnected output at 800x600 right of the first
// connected one (1024x768), so Qt sees two screens on one X screen.
bool XServer::addSecondMonitor()
{
    const QString sLog = dir.filePath("server.log");
    QByteArray query;
    if (run({ "xrandr" }, sLog, &query) != 0)
        return false;
    QString sFirst;
    QString sSecond;
    const QRegularExpression output("^(\\S+) (connected|disconnected)",
                                    QRegularExpression::MultilineOption);
    QRegularExpressionMatchIterator it = output.globalMatch(QString::fromLocal8Bit(query));
    while (it.hasNext()) {
        const QRegularExpressionMatch match = it.next();
        if (match.captured(2) == "connected" && sFirst.isEmpty())
            sFirst = match.captured(1);
        if (match.captured(2) == "disconnected" && sSecond.isEmpty())
            sSecond = match.captured(1);
    }
    if (sFirst.isEmpty() || sSecond.isEmpty())
        return false;
    if (run({ "xrandr", "--addmode", sSecond, "800x600" }, sLog) != 0
        || run({ "xrandr", "--output", sSecond, "--mode", "800x600", "--right-of", sFirst }, sLog) != 0)
        return false;

    query.clear();
    run({ "xrandr" }, sLog, &query);
    const QString sLayout = QString::fromLocal8Bit(query);
    return sLayout.contains(QRegularExpression("^" + sFirst + " connected (primary )?1024x768\\+0\\+0",
                                               QRegularExpression::MultilineOption))
        && sLayout.contains(QRegularExpression("^" + sSecond + " connected 800x600\\+1024\\+0",
                                               QRegularExpression::MultilineOption));
}

void XServer::stop()
{
    if (isRunning()) {
        kill(pid, SIGTERM);
        QDeadlineTimer deadline(10000);
        while (isRunning() && !deadline.hasExpired())
            usleep(20000);
        if (isRunning()) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        pid = -1;
    }
    sDisplay.clear();
    if (previousDisplay.isNull())
        qunsetenv("DISPLAY");
    else
        qputenv("DISPLAY", previousDisplay);
}

QString copyPelko(const QString& dir)
{
    const QString sCopy = dir + "/Pelko.scr";
    QFile::remove(sCopy);
    if (!QFile::copy(PELKO_EXE, sCopy))
        return QString();
    return sCopy;
}

bool waitFor(const std::function<bool()>& isDone, int iMs)
{
    QDeadlineTimer deadline(iMs);
    while (!isDone()) {
        if (deadline.hasExpired())
            return false;
        QTest::qWait(50);
    }
    return true;
}

int countPixels(const QImage& image, QRgb rgb)
{
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += image.pixel(x, y) == rgb;
    return n;
}
