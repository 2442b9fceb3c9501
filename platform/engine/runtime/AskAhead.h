#pragma once

#include <cstddef>

namespace engine {

// A loop that is bound by fetching its members from memory asks for a member
// some places ahead while it works on the one at `i`, so that the fetches of
// several members wait together instead of one after another. For each distance
// given there is a member that far ahead, ask(member, place) runs, `place`
// being the distance's place in the list: a member's lines can be asked for a
// step down its pointers at a time, a farther step's lines holding the pointers
// a nearer one follows.
template <std::size_t... Ahead, class Members, class Ask>
void AskAhead(const Members& members, std::size_t i, Ask&& ask) {
  const std::size_t size = members.size();
  std::size_t place = 0;
  const auto one = [&](std::size_t ahead) {
    if (i + ahead < size) ask(members[i + ahead], place);
    ++place;
  };
  (one(Ahead), ...);
}

}  // namespace engine
