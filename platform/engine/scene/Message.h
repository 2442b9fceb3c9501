#pragma once

#include <any>
#include <string_view>
#include <utility>

namespace engine {

// The one optional argument of a by-name message to a scene object.
using MessageArg = std::any;

// A component's table of by-name message handlers:
//   static const MessageTable<Player> table{{"OnDragAndDrop_A_B", &Player::OnDragAndDrop_A_B}};
//   bool HandleMessage(name, arg) override { return table.Dispatch(*this, name, arg) || Base::HandleMessage(name, arg); }
// A handler takes the argument as sent; one sent with the wrong type is refused by a
// std::bad_any_cast that the engine logs.
template <class Owner>
class MessageTable {
 public:
  using Handler = void (*)(Owner&, const MessageArg&);
  struct Entry {
    std::string_view name;
    Handler handler;
  };

  template <std::size_t N>
  explicit MessageTable(const Entry (&entries)[N]) : entries_(entries), count_(N) {}

  bool Dispatch(Owner& owner, std::string_view name, const MessageArg& arg) const {
    for (std::size_t i = 0; i < count_; ++i) {
      if (entries_[i].name == name) {
        entries_[i].handler(owner, arg);
        return true;
      }
    }
    return false;
  }

  // Adapts a member taking one argument of type A, or none.
  template <auto Method>
  static void Call(Owner& owner, const MessageArg& arg) {
    if constexpr (std::is_invocable_v<decltype(Method), Owner&>) {
      (owner.*Method)();
    } else {
      using A = std::remove_cvref_t<typename ArgOf<decltype(Method)>::type>;
      (owner.*Method)(std::any_cast<const A&>(arg));
    }
  }

 private:
  template <class M>
  struct ArgOf;
  template <class R, class C, class A>
  struct ArgOf<R (C::*)(A)> {
    using type = A;
  };
  const Entry* entries_;
  std::size_t count_;
};

}  // namespace engine
