#pragma once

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
};

}  // namespace engine
