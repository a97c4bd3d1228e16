#include "QtWidget.h"

#include <QImage>
#include <QPainter>
#include <QTimer>

QtWidget::QtWidget(QWidget* parent)
    : QWidget(parent, Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    pImage = new QImage(width(), height(), QImage::Format_ARGB32);
    // A paint before the first step shows black rather than stale memory.
    pImage->fill(Qt::black);
    pTimer = new QTimer(this);
    setAttribute(Qt::WA_MouseTracking, true);
    connect(pTimer, SIGNAL(timeout()), this, SLOT(slotTimer()));
    pTimer->start(20);
}

QtWidget::~QtWidget()
{
    delete pImage;
}

QSize QtWidget::minimumSizeHint() const
{
    return QSize(2 * logicalDpiX(), 2 * logicalDpiY());
}

void QtWidget::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawImage(QPointF(0.0, 0.0), *pImage);
}

void QtWidget::resizeEvent(QResizeEvent*)
{
    const QSize size(width(), height());
    if (pImage->isNull()) {
        // Scaling an empty frame buffer gives nothing; start a fresh one.
        *pImage = QImage(size, QImage::Format_ARGB32);
        pImage->fill(Qt::black);
    } else {
        *pImage = pImage->scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    }
}

void QtWidget::slotTimer()
{
    animate();
    update();
}
