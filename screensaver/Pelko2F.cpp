#include "Pelko2F.h"

#include <QPoint>
#include <QSize>

Pelko2F::Pelko2F(const HWND& host, QWidget* parent)
    : QtFlies(parent)
{
    // winId() creates the native window now, while the widget is hidden.
    Platform::setParent(HWND(winId()), host);

    // A host that names no window leaves a top-level window two logical
    // inches square at the origin.
    const QSize hint = minimumSizeHint();
    Platform::Rect rect = {0, 0, hint.width(), hint.height()};
    Platform::clientRect(host, &rect);
    move(QPoint(rect.left, rect.top));
    resize(QSize(rect.right - rect.left, rect.bottom - rect.top));
}

bool Pelko2F::nativeEvent(const QByteArray&, void* message, long*)
{
    switch (Platform::classify(message)) {
    case Platform::MessageDestroy:
    case Platform::MessageSystemCommand:
        close();
        return true;
    default:
        return false;
    }
}
