#pragma once

#include <string_view>

namespace engine {

// The names of a member function, taken at compile time from a pointer to it, so
// that a name that must match the member (a call's wire id, a warning's
// signature) is never written out beside it and cannot drift from it.
struct MemberName {
  // The declaring class's own name, without namespaces: &kv::Entity::Show gives
  // "Entity", also when taken through a derived class.
  std::string_view className;
  std::string_view memberName;
};

namespace member_name_detail {

template <auto Member>
constexpr std::string_view Spelling() {
  return __PRETTY_FUNCTION__;
}

constexpr bool IsIdentifier(std::string_view text) {
  if (text.empty() || (text.front() >= '0' && text.front() <= '9')) return false;
  for (char c : text) {
    const bool letter = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
    if (!letter && !(c >= '0' && c <= '9') && c != '_') return false;
  }
  return true;
}

// GCC spells the pointer "[with auto Member = &ns::Class::Name; ...]", Clang
// "[Member = &ns::Class::Name]". Anything else leaves a part that is no
// identifier, which MemberNameOf refuses to compile.
constexpr MemberName Parse(std::string_view spelling) {
  constexpr std::string_view marker = "Member = &";
  const std::size_t start = spelling.find(marker);
  if (start == std::string_view::npos) return {};
  std::string_view qualified = spelling.substr(start + marker.size());
  qualified = qualified.substr(0, qualified.find_first_of(";]"));
  const std::size_t last = qualified.rfind("::");
  if (last == std::string_view::npos) return {};
  std::string_view owner = qualified.substr(0, last);
  const std::size_t previous = owner.rfind("::");
  if (previous != std::string_view::npos) owner = owner.substr(previous + 2);
  return {owner, qualified.substr(last + 2)};
}

}  // namespace member_name_detail

template <auto Member>
inline constexpr MemberName MemberNameOf = [] {
  constexpr MemberName name = member_name_detail::Parse(member_name_detail::Spelling<Member>());
  static_assert(member_name_detail::IsIdentifier(name.className) && member_name_detail::IsIdentifier(name.memberName),
                "the compiler spells this member pointer in a form that is not understood");
  return name;
}();

}  // namespace engine
