#include "Pelko1F.h"
#include "Pelko2F.h"
#include "Pelko3F.h"

#include <QApplication>
#include <QDesktopWidget>
#include <QStringList>

#include <memory>

// QDesktopWidget is deprecated in Qt 5.15, but its screen numbers are the
// ones the windows are placed by.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED

static int runFullScreen()
{
    const int n = QApplication::desktop()->screenCount();
    // One array: built in index order before any window is shown, and
    // destroyed from the last window to the first.
    std::unique_ptr<Pelko1F[]> windows(new Pelko1F[n]);
    for (int j = 0; j < n; ++j) {
        windows[j].setGeometry(QApplication::desktop()->screenGeometry(j));
        windows[j].showFullScreen();
    }
    return QApplication::exec();
}

QT_WARNING_POP

// The host's handle follows "/p" in decimal. Text that is no signed 32-bit
// decimal, or no argument at all, gives 0, which names no window.
static int runPreview(const QStringList& lArguments)
{
    const HWND hHost = Platform::handleFromInt(lArguments.value(2).toInt(nullptr, 10));
    Pelko2F window(hHost, nullptr);
    window.show();
    return QApplication::exec();
}

static int runSettings()
{
    // Modeless: the loop ends when OK, Cancel or Esc hides the last window.
    Pelko3F dialog(nullptr);
    dialog.show();
    return QApplication::exec();
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Pelko Qt");
    const QStringList lArguments = QCoreApplication::arguments();
    const QString sMode = argc < 2 ? QString() : lArguments.at(1).toLower();

    if (sMode == "/s")
        return runFullScreen();
    if (sMode == "/p")
        return runPreview(lArguments);
    return runSettings();
}
