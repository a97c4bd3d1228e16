// The Win32 window-system layer against a real Windows runtime: real
// windows, a real window tree and the real system parameter. No Qt, so it
// cross-compiles on its own and runs where only the runtime is present.

#include "platform.h"

#include <climits>
#include <cstdint>
#include <cstdio>

// Tallies of check results; main turns a nonzero failure count into exit code 1.
static int iPassed = 0;
static int iFailed = 0;

// Records a result and prints failing descriptions, then carries on, so one failure does not stop
// the later tests.
static void check(bool bOk, const char* sWhat)
{
    if (bOk) {
        ++iPassed;
    } else {
        ++iFailed;
        std::printf("FAIL: %s\n", sWhat);
    }
}

static bool sameRect(const Platform::Rect& a, const Platform::Rect& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// What a preview window's own message hook saw of its destruction.
static Platform::Message lastClassified = Platform::MessageOther;
// Both are reset just before the host tree is destroyed, so what they hold afterwards comes only
// from that destruction.
static bool bDestroySeen = false;

// Rebuilds a MSG from WM_DESTROY's arguments because classify takes a MSG pointer; this tests
// classify on a destroy delivered by real window teardown. Every message, WM_DESTROY included,
// still goes on to DefWindowProcW.
static LRESULT CALLBACK candidateProc(HWND hWindow, UINT uMessage, WPARAM wParam, LPARAM lParam)
{
    if (uMessage == WM_DESTROY) {
        MSG msg = {};
        msg.hwnd = hWindow;
        msg.message = uMessage;
        msg.wParam = wParam;
        msg.lParam = lParam;
        lastClassified = Platform::classify(&msg);
        bDestroySeen = true;
    }
    return DefWindowProcW(hWindow, uMessage, wParam, lParam);
}

static const wchar_t* const sHostClass = L"PelkoTestHost";
static const wchar_t* const sCandidateClass = L"PelkoTestCandidate";

// The candidate class copies the host class and differs only in procedure and name. The && means
// the candidate class is not registered when the host class fails.
static bool registerClasses()
{
    WNDCLASSW host = {};
    host.lpfnWndProc = DefWindowProcW;
    host.hInstance = GetModuleHandleW(NULL);
    host.lpszClassName = sHostClass;
    WNDCLASSW candidate = host;
    candidate.lpfnWndProc = candidateProc;
    candidate.lpszClassName = sCandidateClass;
    return RegisterClassW(&host) && RegisterClassW(&candidate);
}

// A frameless top-level window, as a toolkit makes for a widget without parent.
static HWND createCandidate()
{
    // Created without WS_VISIBLE and without a parent, at (0, 0) and 200 by 200.
    return CreateWindowExW(0, sCandidateClass, L"candidate", WS_POPUP, 0, 0, 200, 200,
                           NULL, NULL, GetModuleHandleW(NULL), NULL);
}

static void testScreensaverRunning()
{
    BOOL bBefore = FALSE;
    // If the runtime cannot read the parameter, both setter calls still run but nothing is
    // checked.
    if (!SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &bBefore, 0)) {
        std::printf("NOT CHECKED: this runtime does not answer SPI_GETSCREENSAVERRUNNING\n");
        Platform::setScreensaverRunning(true);
        Platform::setScreensaverRunning(false);
        return;
    }
    BOOL bRunning = FALSE;
    // Raising then lowering leaves the flag lowered when the test ends.
    Platform::setScreensaverRunning(true);
    check(SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &bRunning, 0) && bRunning,
          "the running flag reads back raised");
    Platform::setScreensaverRunning(false);
    check(SystemParametersInfoW(SPI_GETSCREENSAVERRUNNING, 0, &bRunning, 0) && !bRunning,
          "the running flag reads back lowered");
}

static void testHandleFromInt()
{
    // Each row pairs an int with the handle value it must give; on 64-bit Windows -1 must become a
    // handle with all bits set, not 0xFFFFFFFF.
    const struct {
        int iValue;
        std::intptr_t iHandle;
    } rows[] = {
        {0, 0},
        {1, 1},
        {132456, 132456},
        {INT_MAX, INT_MAX},
        {-1, -1},
        {INT_MIN, static_cast<std::intptr_t>(INT_MIN)},
    };
    for (const auto& row : rows) {
        const HWND hWindow = Platform::handleFromInt(row.iValue);
        // Printing the handle before the check shows which value went wrong.
        if (reinterpret_cast<std::intptr_t>(hWindow) != row.iHandle)
            std::printf("  value %d gave handle %p\n", row.iValue, static_cast<void*>(hWindow));
        check(reinterpret_cast<std::intptr_t>(hWindow) == row.iHandle,
              "a decimal handle is sign-extended to the handle width");
    }
}

static void testEmbedding()
{
    // A dialog with a small child window in it, as the host's preview area.
    HWND hDialog = CreateWindowExW(0, sHostClass, L"host dialog", WS_OVERLAPPEDWINDOW, 50, 50,
                                   400, 300, NULL, NULL, GetModuleHandleW(NULL), NULL);
    // A visible child of the dialog, 152 by 112 at (20, 30), standing in for the host's preview
    // area.
    HWND hHost = CreateWindowExW(0, sHostClass, L"host", WS_CHILD | WS_VISIBLE, 20, 30, 152, 112,
                                 hDialog, NULL, GetModuleHandleW(NULL), NULL);
    HWND hCandidate = createCandidate();
    check(hDialog && hHost && hCandidate, "the test windows are created");
    // Every later step uses all three windows.
    if (!hDialog || !hHost || !hCandidate)
        return;

    // The host passes its handle as a signed decimal on the command line.
    const int iDecimal = HandleToLong(hHost);
    check(Platform::handleFromInt(iDecimal) == hHost, "the decimal form of a real handle names it");

    // Parenting goes through the decimal round trip, as the handle would arrive from the command
    // line.
    Platform::setParent(hCandidate, Platform::handleFromInt(iDecimal));
    // The window keeps its popup style, so GetParent and IsChild, which
    // follow owners and WS_CHILD, do not tell; the window tree does.
    check(GetAncestor(hCandidate, GA_PARENT) == hHost, "the host is the parent");
    check(GetAncestor(hCandidate, GA_ROOT) == hDialog, "the host's dialog is the root");
    check(GetWindow(hHost, GW_CHILD) == hCandidate, "the host lists the window as its child");

    Platform::Rect rect = {-1, -1, -1, -1};
    // The host has only WS_CHILD and WS_VISIBLE, no border, so its client rectangle starts at 0, 0
    // and spans its full 152 by 112.
    const Platform::Rect expected = {0, 0, 152, 112};
    check(Platform::clientRect(hHost, &rect), "clientRect succeeds on the host");
    check(sameRect(rect, expected), "clientRect gives the host's client size");

    // Sized the way the preview sizes itself: origin and size from the rectangle.
    SetWindowPos(hCandidate, NULL, rect.left, rect.top, rect.right - rect.left,
                 rect.bottom - rect.top, SWP_NOZORDER | SWP_NOACTIVATE);
    Platform::Rect own = {-1, -1, -1, -1};
    check(Platform::clientRect(hCandidate, &own) && sameRect(own, expected),
          "the embedded window covers the host's client area");

    // Destroying the host's window tree sends the embedded window WM_DESTROY.
    bDestroySeen = false;
    lastClassified = Platform::MessageOther;
    // Destroying the dialog destroys its child, the host, and through it the candidate, whose
    // WM_DESTROY runs candidateProc.
    DestroyWindow(hDialog);
    check(!IsWindow(hCandidate), "the embedded window goes with its host");
    check(bDestroySeen && lastClassified == Platform::MessageDestroy,
          "the embedded window's WM_DESTROY classifies as destroy");
}

static void testNoWindow()
{
    // hGone stays a handle value that no longer names a window.
    HWND hGone = createCandidate();
    DestroyWindow(hGone);

    // The -1 and INT_MAX handles come from handleFromInt, so they are sign-extended the same way
    // as real ones.
    const HWND handles[] = {NULL, hGone, Platform::handleFromInt(-1), Platform::handleFromInt(INT_MAX)};
    for (HWND hWindow : handles) {
        // Sentinel values show whether a failed call wrote to the rectangle.
        Platform::Rect rect = {7, 8, 9, 10};
        const Platform::Rect untouched = {7, 8, 9, 10};
        check(!Platform::clientRect(hWindow, &rect), "clientRect fails on a handle naming no window");
        check(sameRect(rect, untouched), "a failed clientRect leaves the rectangle untouched");
    }

    // A parent that names no window leaves the window where it was: top level.
    const HWND parents[] = {NULL, hGone};
    for (HWND hParent : parents) {
        HWND hCandidate = createCandidate();
        Platform::setParent(hCandidate, hParent);
        // GA_PARENT of a top-level window is the desktop window, so this tells that the window was
        // not reparented.
        check(IsWindow(hCandidate) && GetAncestor(hCandidate, GA_PARENT) == GetDesktopWindow(),
              "a parent naming no window leaves the window top level");
        DestroyWindow(hCandidate);
    }
}

static void testClassify()
{
    const struct {
        UINT uMessage;
        WPARAM wParam;
        Platform::Message expected;
        const char* sWhat;
    } rows[] = {
        {WM_DESTROY, 0, Platform::MessageDestroy, "WM_DESTROY is destroy"},
        {WM_SYSCOMMAND, SC_CLOSE, Platform::MessageSystemCommand, "WM_SYSCOMMAND SC_CLOSE"},
        {WM_SYSCOMMAND, SC_SCREENSAVE, Platform::MessageSystemCommand, "WM_SYSCOMMAND SC_SCREENSAVE"},
        {WM_SYSCOMMAND, SC_MOVE, Platform::MessageSystemCommand, "WM_SYSCOMMAND SC_MOVE"},
        {WM_SYSCOMMAND, 0, Platform::MessageSystemCommand, "WM_SYSCOMMAND with no command"},
        {WM_CLOSE, 0, Platform::MessageOther, "WM_CLOSE is left to the toolkit"},
        {WM_NCDESTROY, 0, Platform::MessageOther, "WM_NCDESTROY is left to the toolkit"},
        {WM_NULL, 0, Platform::MessageOther, "WM_NULL is left to the toolkit"},
        {WM_PAINT, 0, Platform::MessageOther, "WM_PAINT is left to the toolkit"},
    };
    for (const auto& row : rows) {
        // Only message and wParam are set; hwnd stays null, so classify is tested on those fields
        // alone.
        MSG msg = {};
        msg.message = row.uMessage;
        msg.wParam = row.wParam;
        check(Platform::classify(&msg) == row.expected, row.sWhat);
    }
    check(Platform::classify(nullptr) == Platform::MessageOther, "a null message is other");
}

int main()
{
    // A failed registration is reported and the tests still run; window creation then fails and
    // testEmbedding reports it.
    check(registerClasses(), "the window classes register");
    testScreensaverRunning();
    testHandleFromInt();
    testEmbedding();
    testNoWindow();
    testClassify();
    std::printf("%d passed, %d failed\n", iPassed, iFailed);
    return iFailed == 0 ? 0 : 1;
}
