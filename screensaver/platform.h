#ifndef PLATFORM_H
#define PLATFORM_H

// What the screensaver needs from the window system beyond Qt: the
// "screensaver running" announcement and embedding in a host's window.
// The build picks one implementation per platform; tests link a fake.
// No Qt here, so the Windows implementation builds on its own.

#ifdef _WIN32
#include <windows.h>
#else
#include <cstdint>
typedef std::uintptr_t HWND;  // an X11 window id on this platform
#endif

namespace Platform {

struct Rect
{
    int left;
    int top;
    int right;
    int bottom;
};

enum Message { MessageOther, MessageDestroy, MessageSystemCommand };

void setScreensaverRunning(bool bRunning);

// A host handle given on the command line as a signed 32-bit decimal.
// Sign-extended where handles are wider, as Windows itself widens them.
HWND handleFromInt(const int& iValue);

// Makes hChild a child window of hParent; nothing happens where hParent
// names no window or the platform cannot embed.
void setParent(HWND hChild, HWND hParent);

// The client rectangle of hWindow; false, with *pRect untouched, where
// hWindow names no window.
bool clientRect(HWND hWindow, Rect* pRect);

// Sorts a native message as handed to QWidget::nativeEvent; a null
// message is MessageOther.
Message classify(const void* pMessage);

} // namespace Platform

#endif
