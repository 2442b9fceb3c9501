/*
 * Turns a scene's navigation section into a NavMeshSource or logs why it cannot. Read walks the
 * section's keys and hands shapes to Shape, which uses Point and Number for the values; each
 * helper is passed the field's path and throws Malformed with it on bad input. Parse then runs
 * Problem on the result and is the one place that catches, so a source is returned whole and
 * checked or not at all.
 */
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/runtime/Log.h"
#include "navigation/NavMeshSource.h"

namespace engine {
namespace {

using nlohmann::json;

// A refusal of the section, naming the field.
struct Malformed : std::runtime_error {
  // The problem becomes what(), and the field is kept apart so that the log can show both.
  Malformed(const std::string& field, const std::string& problem) : std::runtime_error(problem), field(field) {}
  std::string field;
};

float Number(const json& value, const std::string& field) {
  if (!value.is_number()) throw Malformed(field, "expected a number");
  return value.get<float>();
}

Vector2 Point(const json& value, const std::string& field) {
  if (!value.is_array() || value.size() != 2 || !value[0].is_number() || !value[1].is_number())
    throw Malformed(field, "expected a point [x, y]");
  return {value[0].get<float>(), value[1].get<float>()};
}

// A shape: "points", or "center" with "size" and an optional "angle"; `extra`
// names one more field that the caller reads itself.
std::vector<Vector2> Shape(const json& value, const std::string& field, std::string_view extra = {}) {
  if (!value.is_object()) throw Malformed(field, "expected a shape object");
  // Unknown keys are refused, so a misspelt "angel" is reported instead of leaving the box
  // unturned. An obstacle with an "area" is refused here as well, since only walkable shapes pass
  // that name as extra.
  for (const auto& [key, ignored] : value.items())
    if (key != "points" && key != "center" && key != "size" && key != "angle" && key != extra)
      throw Malformed(field + "." + key, "no such field");
  if (value.contains("points")) {
    if (value.contains("center") || value.contains("size") || value.contains("angle"))
      throw Malformed(field, "a shape has either points or a center and size");
    const json& points = value["points"];
    if (!points.is_array()) throw Malformed(field + ".points", "expected a list of points");
    std::vector<Vector2> outline;
    // Reads at most 65 points: one above the limit of 64 is enough for Problem to refuse the
    // outline, however long the list is.
    for (std::size_t i = 0; i < points.size() && i <= 64; ++i)
      outline.push_back(Point(points[i], field + ".points[" + std::to_string(i) + "]"));
    return outline;
  }
  if (!value.contains("center") || !value.contains("size"))
    throw Malformed(field, "a shape has either points or a center and size");
  Vector2 size = Point(value["size"], field + ".size");
  // Zero is refused along with negative sizes, since it would flatten the box to a line or a
  // point.
  if (!(size.x > 0 && size.y > 0)) throw Malformed(field + ".size", "expected a positive size");
  float angle = value.contains("angle") ? Number(value["angle"], field + ".angle") : 0.0f;
  return NavMeshSource::Box(Point(value["center"], field + ".center"), size, angle);
}

// Returns its own argument, so the reference is valid only while the section is.
const json& List(const json& value, const std::string& field) {
  if (!value.is_array()) throw Malformed(field, "expected a list of shapes");
  return value;
}

NavMeshSource Read(const json& section) {
  if (!section.is_object()) throw Malformed("navigation", "expected a section object");
  NavMeshSource source;
  // Keys that are absent keep the defaults of NavMeshSource; an absent "walkable" leaves an empty
  // list, which Problem refuses.
  for (const auto& [key, value] : section.items()) {
    std::string field = "navigation." + key;
    if (key == "agentRadius") {
      source.agentRadius = Number(value, field);
    } else if (key == "cellSize") {
      source.cellSize = Number(value, field);
    } else if (key == "walkable") {
      const json& list = List(value, field);
      for (std::size_t i = 0; i < list.size(); ++i) {
        std::string at = field + "[" + std::to_string(i) + "]";
        int area = 0;
        if (list[i].is_object() && list[i].contains("area")) {
          const json& a = list[i]["area"];
          // Tests the JSON type, not the value: 2 is accepted, while 2.0 is refused as a
          // floating-point number.
          if (!a.is_number_integer()) throw Malformed(at + ".area", "expected an area number from 0 to 15");
          area = a.get<int>();
        }
        source.AddWalkable(Shape(list[i], at, "area"), area);
      }
    } else if (key == "obstacles") {
      const json& list = List(value, field);
      for (std::size_t i = 0; i < list.size(); ++i)
        source.AddObstacle(Shape(list[i], field + "[" + std::to_string(i) + "]"));
    } else {
      throw Malformed(field, "no such field");
    }
  }
  return source;
}

}  // namespace

std::optional<NavMeshSource> NavMeshSource::Parse(const json& section, std::string_view file) {
  try {
    NavMeshSource source = Read(section);
    // Thrown inside the try so that range and shape faults are logged by the same handler as
    // malformed fields. Problem does not know the index of the shape, so the whole section is
    // named.
    if (std::string problem = source.Problem(); !problem.empty()) throw Malformed("navigation", problem);
    return source;
  } catch (const Malformed& error) {
    Log::Error("{}: field {}: {}; no navigation mesh is built", file, error.field, error.what());
  } catch (const json::exception& error) {
    // Errors from the JSON library itself carry no field path, so the section stands in for it.
    Log::Error("{}: field navigation: {}; no navigation mesh is built", file, error.what());
  }
  return std::nullopt;
}

}  // namespace engine
