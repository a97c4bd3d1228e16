#ifndef PELKO2F_H
#define PELKO2F_H

#include "QtFlies.h"
#include "platform.h"

// The swarm inside the screensaver host's preview window. It takes the
// host's client area and closes when its native window is destroyed or
// gets a system command; input does not end it.
class Pelko2F : public QtFlies
{
    Q_OBJECT

public:
    Pelko2F(const HWND& host, QWidget* parent);

protected:
    bool nativeEvent(const QByteArray& eventType, void* message, long* result) override;
};

#endif
