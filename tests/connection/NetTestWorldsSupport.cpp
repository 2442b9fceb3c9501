// The networking layer's test worlds, built into this program too, so that the
// game's networked records are tested over the same fixture.
#include "tests/platform/net/NetTestWorlds.cpp"
