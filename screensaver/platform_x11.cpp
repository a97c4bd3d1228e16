#include "platform.h"

// Nothing on this platform reads a screensaver-running flag.
void Platform::setScreensaverRunning(bool)
{
}

HWND Platform::handleFromInt(const int& iValue)
{
    return HWND(std::intptr_t(iValue));
}

void Platform::setParent(HWND, HWND)
{
}

bool Platform::clientRect(HWND, Rect*)
{
    return false;
}

Platform::Message Platform::classify(const void*)
{
    return MessageOther;
}
