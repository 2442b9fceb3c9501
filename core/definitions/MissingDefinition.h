#pragma once

#include <stdexcept>

namespace kv {

// A definition hash (from a record, the network or a save) that no loaded
// definition has, or one of another kind than the record needs. Callers that
// may meet foreign data catch it; whoever only shows a record survives it.
class MissingDefinition : public std::out_of_range {
 public:
  using std::out_of_range::out_of_range;
};

}  // namespace kv
