#include "Pelko1F.h"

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

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName("Pelko Qt");
    const QStringList lArguments = QCoreApplication::arguments();
    const QString sMode = argc < 2 ? QString() : lArguments.at(1).toLower();

    if (sMode == "/s")
        return runFullScreen();
    return 0;
}
