#ifndef RAND_FAKE_H
#define RAND_FAKE_H

#include <initializer_list>

// The test binaries define rand() and srand() themselves, so the code under
// test draws exactly the numbers a test feeds it. Unfed draws come from a
// fixed sequence.
namespace FakeRand {

void feed(std::initializer_list<int> values);
int draws();          // rand() calls since reset()
int seeds();          // srand() calls since reset()
unsigned lastSeed();
int pending();        // fed values not drawn yet
void reset();

} // namespace FakeRand

#endif
