#include "platform.h"

#include <QX11Info>

#include <xcb/xcb.h>

#include <cstdlib>
#include <limits>

// Everything here goes through Qt's own X connection, so each request is
// ordered after Qt's creation of the window it names. Where Qt does not
// run on xcb there is no connection, and embedding does nothing.

namespace {

xcb_connection_t* connection()
{
    return QX11Info::isPlatformX11() ? QX11Info::connection() : nullptr;
}

// X window ids are 32 bits wide; 0 and the sign-extended negative values
// from the command line are none.
bool isWindowId(HWND hWindow)
{
    return hWindow != 0 && hWindow <= std::numeric_limits<xcb_window_t>::max();
}

} // namespace

// Nothing on this platform reads a screensaver-running flag.
void Platform::setScreensaverRunning(bool)
{
}

HWND Platform::handleFromInt(const int& iValue)
{
    return HWND(std::intptr_t(iValue));
}

void Platform::setParent(HWND hChild, HWND hParent)
{
    xcb_connection_t* pConnection = connection();
    if (!pConnection || !isWindowId(hChild) || !isWindowId(hParent))
        return;
    // Checked, so that a host id naming no window yields an error reply
    // here instead of an X error in Qt's event stream.
    const xcb_void_cookie_t cookie = xcb_reparent_window_checked(
        pConnection, xcb_window_t(hChild), xcb_window_t(hParent), 0, 0);
    std::free(xcb_request_check(pConnection, cookie));
}

bool Platform::clientRect(HWND hWindow, Rect* pRect)
{
    xcb_connection_t* pConnection = connection();
    if (!pConnection || !isWindowId(hWindow))
        return false;
    xcb_generic_error_t* pError = nullptr;
    xcb_get_geometry_reply_t* pReply = xcb_get_geometry_reply(
        pConnection, xcb_get_geometry(pConnection, xcb_window_t(hWindow)), &pError);
    std::free(pError);
    if (!pReply)
        return false;
    // The geometry's size excludes the border, as a client area does.
    pRect->left = 0;
    pRect->top = 0;
    pRect->right = pReply->width;
    pRect->bottom = pReply->height;
    std::free(pReply);
    return true;
}

// Qt hands nativeEvent the xcb event. A window learns of its own end
// through its structure notification, where the event's window and the
// destroyed window are one; X has no counterpart of a system command.
Platform::Message Platform::classify(const void* pMessage)
{
    if (!pMessage || !connection())
        return MessageOther;
    const xcb_generic_event_t* pEvent = static_cast<const xcb_generic_event_t*>(pMessage);
    if ((pEvent->response_type & 0x7f) != XCB_DESTROY_NOTIFY)
        return MessageOther;
    const xcb_destroy_notify_event_t* pDestroy =
        reinterpret_cast<const xcb_destroy_notify_event_t*>(pEvent);
    return pDestroy->event == pDestroy->window ? MessageDestroy : MessageOther;
}
