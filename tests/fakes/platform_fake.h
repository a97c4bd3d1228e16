#ifndef PLATFORM_FAKE_H
#define PLATFORM_FAKE_H

#include "platform.h"

#include <string>
#include <vector>

// Records every call into the window-system layer, in order, and answers
// clientRect from what the test set up.
namespace FakePlatform {

// "running 1", "running 0", "setParent CHILD PARENT", "clientRect WINDOW";
// tests may append entries of their own to see the interleaving.
std::vector<std::string>& log();

// The one window that clientRect knows; hHost 0 means none.
extern HWND hHost;
extern Platform::Rect hostRect;

// A native message as the fake's classify reads it. On a real X server Qt
// hands over real events too; without the mark they count as other.
struct FakeMessage
{
    Platform::Message kind;
    unsigned uMark = uFakeMark;
    static constexpr unsigned uFakeMark = 0x466b4d73;
};

void reset();

} // namespace FakePlatform

#endif
