// Generic helpers over texts, numbers and collections shared by the game and the service layer.
// The collection helpers are templates and live here; the text helpers are in Algorithm.cpp.
// Bad input never throws: it logs an error and answers a default (0, the first value kept, ...).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <iterator>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/base/Console.h"
#include "platform/base/Random.h"

class Algorithm {
 public:
  // ---- texts ------------------------------------------------------------------------------------------

  // Whether the text has a character that is not white space (Unicode blanks such as U+00A0 count as blank).
  static bool HasContent(std::string_view source);
  static bool HasContent(const char* source) { return source != nullptr && HasContent(std::string_view(source)); }
  static bool IsEmpty(std::string_view source) { return !HasContent(source); }
  static bool IsEmpty(const char* source) { return !HasContent(source); }

  // Decimal whole number with optional sign and surrounding blanks. Failure or overflow: error logged, 0.
  static int32_t ToInt(std::string_view str);
  // Decimal number ("1.5", "-2e3") with surrounding blanks, independent of the C locale. Failure: error, 0.
  static float ToFloat(std::string_view str);
  // The same parsers without logging, for callers that handle the failure themselves.
  static bool TryParseInt(std::string_view str, int32_t& out);
  static bool TryParseInt64(std::string_view str, int64_t& out);
  static bool TryParseFloat(std::string_view str, float& out);

  // Whether every character (code point, not byte) of source occurs in allowedChars.
  static bool OnlyCharactersIn(std::string_view source, std::string_view allowedChars);

  // Every "name=value" of the URI's path and query (scheme, host and #fragment ignored), matching
  // [?&](\w[\w.]*)=([^?&]+). Values are kept as written (not percent-decoded). A repeated name logs an
  // error and the first value is kept.
  static std::map<std::string, std::string> ParseQueryString(std::string_view uri);

  // ---- numbers ----------------------------------------------------------------------------------------

  // minValue when source is below it, maxValue when above it, else source (by operator<).
  template <class T>
  static T ClampTo(const T& source, const T& minValue, const T& maxValue) {
    if (source < minValue) return minValue;
    if (maxValue < source) return maxValue;
    return source;
  }

  // The absolute difference. For integers it is computed without overflow and saturates at the type's max.
  template <class T>
  static T Difference(T source, T target) {
    if constexpr (std::is_integral_v<T>) {
      using U = std::make_unsigned_t<T>;
      const U a = static_cast<U>(source), b = static_cast<U>(target);
      const U diff = source > target ? static_cast<U>(a - b) : static_cast<U>(b - a);
      return diff > static_cast<U>(std::numeric_limits<T>::max()) ? std::numeric_limits<T>::max()
                                                                  : static_cast<T>(diff);
    } else {
      return source > target ? source - target : target - source;
    }
  }

  // Integer forms saturate at the int32 range instead of overflowing.
  static int32_t Multiply(int32_t a, int32_t b) { return Saturate(static_cast<int64_t>(a) * b); }
  static float Multiply(float a, float b) { return a * b; }
  static int32_t Plus(int32_t a, int32_t b) { return Saturate(static_cast<int64_t>(a) + b); }
  static float Plus(float a, float b) { return a + b; }
  static float Sqrt(float source) { return std::sqrt(source); }
  static float Pow(float source, float exponent) { return std::pow(source, exponent); }
  // Saturates at the int32 range; NaN gives 0.
  static int32_t FloorToInt(double source) { return ToInt32Saturated(std::floor(source)); }

  // Nearest whole number, halves to even (2.5 → 2, 3.5 → 4), independent of the FPU rounding mode.
  static double RoundToEven(double source) {
    if (!std::isfinite(source)) return source;
    const double away = std::round(source);
    if (std::fabs(source - std::trunc(source)) != 0.5) return away;
    return 2.0 * std::round(source / 2.0);
  }
  // RoundToEven as an int32, saturating; NaN gives 0.
  static int32_t Round(double source) { return ToInt32Saturated(RoundToEven(source)); }

  // ---- tuples and calls -------------------------------------------------------------------------------

  template <class A, class B>
  static std::pair<A, B> MakeTuple(A a, B b) {
    return {std::move(a), std::move(b)};
  }
  template <class A, class B, class C>
  static std::tuple<A, B, C> MakeTuple(A a, B b, C c) {
    return {std::move(a), std::move(b), std::move(c)};
  }
  // The pair or triple with the first argument placed last.
  template <class L, class A>
  static std::pair<A, L> MakeTupleAppend(L last, A first) {
    return {std::move(first), std::move(last)};
  }
  template <class L, class A, class B>
  static std::tuple<A, B, L> MakeTupleAppend(L last, A first, B second) {
    return {std::move(first), std::move(second), std::move(last)};
  }

  // Calls f(argument). A void f (an action) gives the argument back (a reference for an lvalue);
  // otherwise the function's result.
  template <class A, class F>
  static decltype(auto) PassTo(A&& argument, F&& f) {
    if constexpr (std::is_void_v<std::invoke_result_t<F, A&>>) {
      std::invoke(f, argument);
      if constexpr (std::is_lvalue_reference_v<A>) {
        return static_cast<A>(argument);
      } else {
        return std::decay_t<A>(std::forward<A>(argument));
      }
    } else {
      return std::invoke(f, argument);
    }
  }
  // Two-argument form: a void f gives the pair of arguments back.
  template <class A, class B, class F>
  static auto PassTo(A&& a, B&& b, F&& f) {
    if constexpr (std::is_void_v<std::invoke_result_t<F, A&, B&>>) {
      std::invoke(f, a, b);
      return std::pair<std::decay_t<A>, std::decay_t<B>>(std::forward<A>(a), std::forward<B>(b));
    } else {
      return std::invoke(f, a, b);
    }
  }

  template <class S, class F>
  static auto ConvertBy(S&& source, F&& converter) {
    return std::invoke(converter, std::forward<S>(source));
  }

  // selector(0) … selector(size − 1).
  template <class Range, class F>
  static auto SelectByIndex(const Range& source, F&& selector) {
    std::vector<std::decay_t<std::invoke_result_t<F, size_t>>> result;
    const size_t count = static_cast<size_t>(std::distance(std::begin(source), std::end(source)));
    result.reserve(count);
    for (size_t i = 0; i < count; ++i) result.push_back(std::invoke(selector, i));
    return result;
  }

  // Nothing when the condition holds, else the source.
  template <class T>
  static std::optional<T> NullIf(T source, bool condition) {
    if (condition) return std::nullopt;
    return std::optional<T>(std::move(source));
  }
  template <class T, class Pred>
  requires std::is_invocable_r_v<bool, Pred, const T&>
  static std::optional<T> NullIf(T source, Pred&& condition) {
    if (std::invoke(condition, std::as_const(source))) return std::nullopt;
    return std::optional<T>(std::move(source));
  }

  // Runs action(Target&) when source points at a Target (dynamic type check); null does nothing.
  template <class Target, class Source, class F>
  static void ProceedIfMatchType(Source* source, F&& action) {
    if (auto* target = dynamic_cast<Target*>(source)) std::invoke(action, *target);
  }

  // ---- dictionaries -----------------------------------------------------------------------------------

  // Calls actionForExistingValue(oldValue) when the key exists, then sets key → value.
  template <class Map, class K, class V, class F>
  static Map& Replace(Map& dictionary, const K& key, V&& value, F&& actionForExistingValue) {
    auto it = dictionary.find(key);
    if (it != dictionary.end()) {
      std::invoke(actionForExistingValue, it->second);
      it->second = std::forward<V>(value);
    } else {
      dictionary.emplace(key, std::forward<V>(value));
    }
    return dictionary;
  }

  // The (key, valueSelector(value)) pairs in the dictionary's order.
  template <class Map, class F>
  static auto ValueSelect(const Map& dictionary, F&& valueSelector) {
    using K = std::decay_t<decltype(std::begin(dictionary)->first)>;
    using R = std::decay_t<std::invoke_result_t<F, decltype(std::begin(dictionary)->second)>>;
    std::vector<std::pair<K, R>> result;
    for (const auto& [key, value] : dictionary) result.emplace_back(key, std::invoke(valueSelector, value));
    return result;
  }

  // A dictionary of the pairs. A repeated key logs an error and the first value is kept.
  template <class Pairs>
  static auto ToDictionary(const Pairs& pairs) {
    using K = std::decay_t<decltype(std::begin(pairs)->first)>;
    using V = std::decay_t<decltype(std::begin(pairs)->second)>;
    std::map<K, V> result;
    for (const auto& [key, value] : pairs) {
      if (!result.emplace(key, value).second) Console::LogError("Algorithm.ToDictionary: repeated key");
    }
    return result;
  }

  // ---- sequences --------------------------------------------------------------------------------------

  // Appends generator(size()) … generator(size − 1) until the vector holds `size` elements.
  template <class T, class F>
  static std::vector<T>& FillToSize(std::vector<T>& source, size_t size, F&& generator) {
    while (source.size() < size) source.push_back(std::invoke(generator, source.size()));
    return source;
  }

  // The element at i modulo the count (negative i counts from the end). Empty source: error, T{}.
  template <class T>
  static T LoopingElementAt(const std::vector<T>& source, int64_t i) {
    if (source.empty()) {
      Console::LogError("Algorithm.LoopingElementAt: empty sequence");
      return T{};
    }
    const int64_t n = static_cast<int64_t>(source.size());
    int64_t m = i % n;
    if (m < 0) m += n;
    return source[static_cast<size_t>(m)];
  }

  // Indices of the elements matching the predicate, ascending.
  template <class Range, class Pred>
  static std::vector<size_t> IndicesWhere(const Range& source, Pred&& predicate) {
    std::vector<size_t> result;
    size_t index = 0;
    for (const auto& element : source) {
      if (std::invoke(predicate, element)) result.push_back(index);
      ++index;
    }
    return result;
  }

  // The elements not equal to `element`, in order.
  template <class Range, class T>
  static auto Exclude(const Range& source, const T& element) {
    std::vector<std::decay_t<decltype(*std::begin(source))>> result;
    for (const auto& e : source) {
      if (!(e == element)) result.push_back(e);
    }
    return result;
  }

  // A copy ordered by a fresh random key per element drawn from Random::Global().
  template <class Range>
  static auto Shuffle(const Range& source) {
    using T = std::decay_t<decltype(*std::begin(source))>;
    std::vector<std::pair<uint64_t, T>> keyed;
    Random& random = Random::Global();
    for (const auto& e : source) {
      const uint64_t key = (static_cast<uint64_t>(random.NextU32()) << 32) | random.NextU32();
      keyed.emplace_back(key, e);
    }
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    std::vector<T> result;
    result.reserve(keyed.size());
    for (auto& [key, e] : keyed) result.push_back(std::move(e));
    return result;
  }

 private:
  static int32_t Saturate(int64_t v) {
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
  }
  static int32_t ToInt32Saturated(double v) {
    if (std::isnan(v)) return 0;
    if (v <= static_cast<double>(std::numeric_limits<int32_t>::min())) return std::numeric_limits<int32_t>::min();
    if (v >= static_cast<double>(std::numeric_limits<int32_t>::max())) return std::numeric_limits<int32_t>::max();
    return static_cast<int32_t>(v);
  }
};
