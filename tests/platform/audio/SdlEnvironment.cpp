#include <SDL.h>
#include <gtest/gtest.h>

namespace {

// SDL keeps a little per-thread state until it is told to quit.
class SdlEnvironment : public ::testing::Environment {
 public:
  void TearDown() override { SDL_Quit(); }
};

const auto* const environment = ::testing::AddGlobalTestEnvironment(new SdlEnvironment);

}  // namespace

// SDL's audio thread leaves one small block of its own behind; it is not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:libSDL2-2.0.so\n"; }
