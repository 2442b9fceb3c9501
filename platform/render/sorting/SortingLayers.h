#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Scene;

// The project's sorting layers, drawn in the order given: a renderer on a later
// layer is drawn over every renderer on an earlier one, whatever their orders.
class SortingLayers {
 public:
  // Replaces the list; "Default" is added at the front when missing.
  static void Define(std::vector<std::string> names);
  // A scene's "sortingLayers" section, {"names": [...]}, when it has one; a
  // section of another form is logged and changes nothing.
  static void Load(const Scene& scene);
  static const std::vector<std::string>& names();
  // The layer's place in the drawing order; an unknown name draws as "Default".
  static int IndexOf(std::string_view name);
  // Changes whenever the list does.
  static std::uint64_t version();

  // A layer's place kept for a name that seldom changes: found again only when
  // the name or the list has changed since.
  class Kept {
   public:
    int IndexOf(const std::string& name);

   private:
    std::string name_;
    std::uint64_t version_ = 0;  // of the list when found; 0: never
    int index_ = 0;
  };
};

}  // namespace engine
