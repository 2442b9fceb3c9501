#include "tests/core/support/GermanLocale.h"

#include <cstdlib>

#include "core/support/TextFormat.h"

// glibc's newlocale keeps the list it made of LOCPATH, once per call: not ours to free.
extern "C" const char* __lsan_default_suppressions() { return "leak:__argz_add_sep\n"; }

namespace kv::test {

GermanLocale::GermanLocale() : previousUser_(TextFormat::UserLocale()) {
  if (const char* path = std::getenv("LOCPATH")) previousPath_ = path;
  setenv("LOCPATH", KV_TEST_LOCALES, 1);
}

GermanLocale::~GermanLocale() {
  std::locale::global(previousGlobal_);
  TextFormat::UserLocale(previousUser_);
  if (previousPath_) setenv("LOCPATH", previousPath_->c_str(), 1);
  else unsetenv("LOCPATH");
}

std::locale GermanLocale::Get() const { return std::locale("de_DE.UTF-8"); }

}  // namespace kv::test
