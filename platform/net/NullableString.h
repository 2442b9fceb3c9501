#pragma once

#include <optional>
#include <string>

namespace engine {

// A text that may be null. On the wire null (size field 0) and empty (size
// field 1) differ; fields whose null is meaningful hold a NullableString. A plain
// std::string is never null: it is written as a text, and a null read into it
// becomes empty.
using NullableString = std::optional<std::string>;

}  // namespace engine
