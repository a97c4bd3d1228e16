#ifndef PELKO1F_H
#define PELKO1F_H

#include "QtFlies.h"

// The full-screen swarm of one screen. Any key or button press ends the
// application, and so does the twelfth mouse move over all such windows.
class Pelko1F : public QtFlies
{
    Q_OBJECT

public:
    // The default lets main build all screens' windows as one array.
    explicit Pelko1F(QWidget* parent = nullptr);
    ~Pelko1F() override;

protected:
    void mousePressEvent(QMouseEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void keyPressEvent(QKeyEvent*) override;
};

#endif
