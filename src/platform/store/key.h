// A store key as one typed constant: its name, the kind of value it holds and the default a reader gets.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace platform {

namespace detail {
template <typename T>
struct KeyDefault {
  using type = T;
};
// A text key's default is a view, so that keys can be constexpr constants.
template <>
struct KeyDefault<std::string> {
  using type = std::string_view;
};
}  // namespace detail

// Key<std::int32_t>{"currentLevel", 0} or Key<std::string>{"user", ""}. Reads and writes through a key
// take no default and no kind of their own: a read with the wrong kind or default does not compile.
template <typename T>
struct Key {
  static_assert(std::is_same_v<T, std::int32_t> || std::is_same_v<T, std::string>,
                "the store keeps 32-bit integers and texts");
  using Value = T;
  using Default = typename detail::KeyDefault<T>::type;

  std::string_view name;
  Default fallback{};

  // The same stored key read with another default, for a reader that means something else by absent.
  constexpr Key withDefault(Default other) const { return Key{name, other}; }
};

}  // namespace platform
