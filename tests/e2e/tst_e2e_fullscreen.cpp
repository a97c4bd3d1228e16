#include "xserver.h"

#include <QScreen>

class tst_E2eFullScreen : public QObject
{
    Q_OBJECT

private slots:
    void twoMonitors();
};

void tst_E2eFullScreen::twoMonitors()
{
    const QList<QScreen*> screens = QGuiApplication::screens();
    QCOMPARE(screens.size(), 2);
    QCOMPARE(screens.at(0)->geometry(), QRect(0, 0, 1024, 768));
    QCOMPARE(screens.at(1)->geometry(), QRect(1024, 0, 800, 600));
}

PELKO_E2E_MAIN(tst_E2eFullScreen, TwoMonitors)

#include "tst_e2e_fullscreen.moc"
