/*
 * Defines rand() and srand() for the test binaries: fed values are drawn first, in order, then a
 * linear congruential sequence from uState; counters record calls since reset.
 */
#include "rand_fake.h"

#include <cstdlib>
#include <deque>

namespace {
std::deque<int> fed;
int iDraws = 0;
int iSeeds = 0;
unsigned uSeed = 1;
unsigned uState = 1;
}

void FakeRand::feed(std::initializer_list<int> values)
{
    fed.insert(fed.end(), values);
}

int FakeRand::draws() { return iDraws; }
int FakeRand::seeds() { return iSeeds; }
unsigned FakeRand::lastSeed() { return uSeed; }
int FakeRand::pending() { return int(fed.size()); }

// Leaves uSeed and uState alone, so the unfed sequence carries on across tests.
void FakeRand::reset()
{
    fed.clear();
    iDraws = 0;
    iSeeds = 0;
}

int rand() noexcept
{
    ++iDraws;
    if (!fed.empty()) {
        const int iValue = fed.front();
        fed.pop_front();
        return iValue;
    }
    uState = uState * 1103515245u + 12345u;
    return int((uState >> 1) & 0x7fffffff);
}

void srand(unsigned seed) noexcept
{
    ++iSeeds;
    uSeed = seed;
    uState = seed;
}
