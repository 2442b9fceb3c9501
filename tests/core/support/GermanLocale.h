#pragma once

#include <locale>
#include <optional>
#include <string>

namespace kv::test {

// The tests' own German locale (de_DE.UTF-8, compiled into the build folder),
// found through LOCPATH while this object lives, so that no machine needs it
// installed. Puts back LOCPATH, the global locale and the user's locale when it goes.
class GermanLocale {
 public:
  GermanLocale();
  ~GermanLocale();
  GermanLocale(const GermanLocale&) = delete;
  GermanLocale& operator=(const GermanLocale&) = delete;

  // Raises std::runtime_error when the build did not compile it.
  std::locale Get() const;

 private:
  std::optional<std::string> previousPath_;
  std::locale previousGlobal_;
  std::locale previousUser_;
};

}  // namespace kv::test
