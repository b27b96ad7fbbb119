// A small fluent hash builder: HashCode::Of(a).And(b).And(c) combines the items' hashes as (h × 33) XOR next.
// Integers and booleans hash to themselves (64-bit ones fold their halves) so combined values are the same
// on every platform; texts (also C strings) hash their characters; other types use std::hash. An absent item
// (null pointer, empty optional) hashes to 0.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>
#include <type_traits>

struct HashCode {
  int32_t value = 0;

  constexpr HashCode() = default;
  constexpr explicit HashCode(int32_t value_) : value(value_) {}

  template <class T>
  static HashCode Of(const T& item) {
    return HashCode(HashOf(item));
  }
  template <class T>
  HashCode And(const T& item) const {
    return HashCode(CombineHashCodes(value, HashOf(item)));
  }
  constexpr operator int32_t() const { return value; }

  // (h1 × 33) XOR h2, wrapping in 32 bits.
  static constexpr int32_t CombineHashCodes(int32_t h1, int32_t h2) {
    const uint32_t combined = (static_cast<uint32_t>(h1) * 33u) ^ static_cast<uint32_t>(h2);
    return static_cast<int32_t>(combined);
  }

  template <class T>
  static int32_t HashOf(const T& item) {
    if constexpr (std::is_same_v<T, bool>) {
      return item ? 1 : 0;
    } else if constexpr (std::is_enum_v<T>) {
      return HashOf(static_cast<std::underlying_type_t<T>>(item));
    } else if constexpr (std::is_integral_v<T> && sizeof(T) <= 4) {
      return static_cast<int32_t>(static_cast<uint32_t>(item));
    } else if constexpr (std::is_integral_v<T>) {
      const auto wide = static_cast<uint64_t>(item);
      return static_cast<int32_t>(static_cast<uint32_t>(wide ^ (wide >> 32)));
    } else if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, char>) {
      return Fold(std::hash<std::string_view>{}(std::string_view(item)));
    } else if constexpr (std::is_same_v<std::decay_t<T>, const char*> || std::is_same_v<std::decay_t<T>, char*>) {
      return item == nullptr ? 0 : Fold(std::hash<std::string_view>{}(std::string_view(item)));
    } else if constexpr (std::is_pointer_v<T> || std::is_null_pointer_v<T>) {
      return item == nullptr ? 0 : Fold(std::hash<const void*>{}(static_cast<const void*>(item)));
    } else if constexpr (IsOptional<T>::value) {
      return item.has_value() ? HashOf(*item) : 0;
    } else {
      return Fold(std::hash<T>{}(item));
    }
  }

 private:
  template <class T>
  struct IsOptional : std::false_type {};
  template <class T>
  struct IsOptional<std::optional<T>> : std::true_type {};

  static int32_t Fold(size_t h) {
    const auto wide = static_cast<uint64_t>(h);
    return static_cast<int32_t>(static_cast<uint32_t>(wide ^ (wide >> 32)));
  }
};
