/*
 * Replaces the window-system layer for tests: each call appends a text entry to one shared log,
 * and clientRect answers only for hHost, with hostRect.
 */
#include "platform_fake.h"

HWND FakePlatform::hHost = 0;
Platform::Rect FakePlatform::hostRect = {0, 0, 0, 0};

std::vector<std::string>& FakePlatform::log()
{
    // A function-local static, so the log is built on first use, whatever the order of static
    // initialisation.
    static std::vector<std::string> calls;
    return calls;
}

void FakePlatform::reset()
{
    log().clear();
    hHost = 0;
    hostRect = {0, 0, 0, 0};
}

void Platform::setScreensaverRunning(bool bRunning)
{
    FakePlatform::log().push_back(bRunning ? "running 1" : "running 0");
}

HWND Platform::handleFromInt(const int& iValue)
{
    return HWND(std::intptr_t(iValue));
}

void Platform::setParent(HWND hChild, HWND hParent)
{
    FakePlatform::log().push_back("setParent " + std::to_string(hChild) + " " + std::to_string(hParent));
}

bool Platform::clientRect(HWND hWindow, Rect* pRect)
{
    FakePlatform::log().push_back("clientRect " + std::to_string(hWindow));
    // Because 0 is checked first, a reset fake, whose hHost is 0, knows no window at all; *pRect
    // stays untouched on failure.
    if (hWindow == 0 || hWindow != FakePlatform::hHost)
        return false;
    *pRect = FakePlatform::hostRect;
    return true;
}

Platform::Message Platform::classify(const void* pMessage)
{
    const auto* pFake = static_cast<const FakePlatform::FakeMessage*>(pMessage);
    if (!pFake || pFake->uMark != FakePlatform::FakeMessage::uFakeMark)
        return MessageOther;
    return pFake->kind;
}
