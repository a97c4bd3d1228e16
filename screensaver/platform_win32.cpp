/*
 * Windows side of the platform layer: it sets the system's screensaver-running flag, widens the
 * command-line host handle, embeds a window in the host, reads the host's client area and sorts
 * native messages.
 */
#include "platform.h"

void Platform::setScreensaverRunning(bool bRunning)
{
    SystemParametersInfoW(SPI_SETSCREENSAVERRUNNING, bRunning ? 1 : 0, NULL, 0);
}

HWND Platform::handleFromInt(const int& iValue)
{
    // LongToHandle sign-extends, so a negative value such as -5 keeps all its high bits set on
    // 64-bit builds.
    return static_cast<HWND>(LongToHandle(iValue));
}

void Platform::setParent(HWND hChild, HWND hParent)
{
    SetParent(hChild, hParent);
}

bool Platform::clientRect(HWND hWindow, Rect* pRect)
{
    RECT rect;
    // On failure *pRect is left as given, so the caller's default size stands.
    if (!GetClientRect(hWindow, &rect))
        return false;
    pRect->left = rect.left;
    pRect->top = rect.top;
    pRect->right = rect.right;
    pRect->bottom = rect.bottom;
    return true;
}

Platform::Message Platform::classify(const void* pMessage)
{
    if (!pMessage)
        return MessageOther;
    switch (static_cast<const MSG*>(pMessage)->message) {
    case WM_DESTROY:
        return MessageDestroy;
    case WM_SYSCOMMAND:
        return MessageSystemCommand;
    default:
        return MessageOther;
    }
}
