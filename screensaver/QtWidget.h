#ifndef QTWIDGET_H
#define QTWIDGET_H

#include <QWidget>

class QImage;
class QTimer;

// Base of every animated view: a frame buffer at the widget's size, a 20 ms
// timer that runs animate() on it, and a paint handler that shows it.
class QtWidget : public QWidget
{
    Q_OBJECT

public:
    explicit QtWidget(QWidget* parent);
    ~QtWidget() override;

    QSize minimumSizeHint() const override;

signals:
    void drawEvent(QImage* _pImage);

protected:
    void paintEvent(QPaintEvent*) override;
    void resizeEvent(QResizeEvent*) override;

    // Draws the next frame into pImage and emits drawEvent as its last act.
    virtual void animate() = 0;

    QImage* pImage;

private slots:
    void slotTimer();

private:
    QTimer* pTimer;
};

#endif
