#include "Pelko1F.h"

#include "platform.h"

#include <QCoreApplication>
#include <QCursor>

// Moves counted over every full-screen window. Showing a window can itself
// produce a few moves, so the first eleven only count.
static quint8 ucMoves = 0;

Pelko1F::Pelko1F(QWidget* parent)
    : QtFlies(parent)
{
    setCursor(QCursor(Qt::BlankCursor));
    Platform::setScreensaverRunning(true);
}

Pelko1F::~Pelko1F()
{
    Platform::setScreensaverRunning(false);
}

void Pelko1F::mousePressEvent(QMouseEvent*)
{
    QCoreApplication::quit();
}

void Pelko1F::mouseMoveEvent(QMouseEvent*)
{
    const quint8 v = ucMoves;
    ucMoves = quint8(v + 1);
    if (v > 10)
        QCoreApplication::quit();
}

void Pelko1F::keyPressEvent(QKeyEvent*)
{
    QCoreApplication::quit();
}
