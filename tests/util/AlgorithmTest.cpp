// Algorithm helpers with real logic (parsing, rounding, overflow-safe arithmetic, collections, query
// strings) and HashCode combination.
#include "util/Algorithm.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <map>
#include <string>
#include <vector>

#include "platform/base/Console.h"
#include "platform/base/Random.h"
#include "util/HashCode.h"

namespace {

// The last two blanks are UTF-8: C2 A0 is the no-break space and E3 80 80 the ideographic space,
// so a check for ASCII white space alone would fail here.
TEST(AlgorithmTextTest, BlankTexts) {
  for (const char* blank : {"", "   ", "\t\r\n", "\xC2\xA0", " \xE3\x80\x80 "}) {
    EXPECT_TRUE(Algorithm::IsEmpty(blank)) << blank;
    EXPECT_FALSE(Algorithm::HasContent(blank)) << blank;
  }
  // Spaces around a character do not make a text blank, and neither does a broken one: a lone C2
  // is a lead byte with nothing after it, which counts as content.
  for (const char* content : {"a", "  x  ", "\xC3\xA9", "\xC2"}) EXPECT_TRUE(Algorithm::HasContent(content));
  // The cast gives the null a type, so the call takes a C string that is null, which must read as
  // empty.
  EXPECT_TRUE(Algorithm::IsEmpty(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(Algorithm::HasContent(std::string("ok")));
}

TEST(AlgorithmTextTest, ToIntParsesOrLogsAndReturnsZero) {
  // Outer spaces, a plus sign and leading zeros are accepted, and both ends of the 32-bit range
  // still parse.
  const std::pair<const char*, int32_t> good[] = {
      {"42", 42}, {" -7 ", -7}, {"+3", 3}, {"007", 7}, {"2147483647", INT32_MAX}, {"-2147483648", INT32_MIN}};
  for (const auto& [text, value] : good) EXPECT_EQ(Algorithm::ToInt(text), value) << text;

  Console::Capture capture;
  for (const char* bad : {"", " ", "-", "1.5", "12a", "2147483648", "-2147483649", "99999999999999999999", "1 2"}) {
    // Without clearing, the error logged for the first bad text would satisfy the check for all
    // the later ones.
    capture.Clear();
    EXPECT_EQ(Algorithm::ToInt(bad), 0) << bad;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Algorithm.ToInt")) << bad;
  }
  // The same edge in 64 bits: -2^63 is the lowest value and parses, while 2^63 is one past the
  // highest and is refused.
  int64_t wide = 0;
  EXPECT_TRUE(Algorithm::TryParseInt64("-9223372036854775808", wide));
  EXPECT_EQ(wide, INT64_MIN);
  EXPECT_FALSE(Algorithm::TryParseInt64("9223372036854775808", wide));
}

TEST(AlgorithmTextTest, ToFloatParsesOrLogsAndReturnsZero) {
  const std::pair<const char*, float> good[] = {{"1.5", 1.5f}, {" -2e3 ", -2000.0f}, {".25", 0.25f}, {"7", 7.0f}};
  for (const auto& [text, value] : good) EXPECT_FLOAT_EQ(Algorithm::ToFloat(text), value) << text;

  Console::Capture capture;
  // "1e50" is a valid number but lies beyond the largest float, about 3.4e38, so it counts as an
  // error and does not become infinity. "nan" is refused too, and a comma is no decimal point.
  for (const char* bad : {"", "abc", "1.5x", "1,5", "1e50", "nan", "--1"}) {
    capture.Clear();
    EXPECT_EQ(Algorithm::ToFloat(bad), 0.0f) << bad;
    EXPECT_TRUE(capture.Contains(LogLevel::Error, "Algorithm.ToFloat")) << bad;
  }
}

TEST(AlgorithmTextTest, OnlyCharactersInComparesCharactersNotBytes) {
  EXPECT_TRUE(Algorithm::OnlyCharactersIn("abba", "ab"));
  EXPECT_FALSE(Algorithm::OnlyCharactersIn("abc", "ab"));
  // An empty text passes because no character breaks the rule; with an empty set, the first
  // character already does.
  EXPECT_TRUE(Algorithm::OnlyCharactersIn("", "ab"));
  EXPECT_FALSE(Algorithm::OnlyCharactersIn("a", ""));
  // "é" (C3 A9) and "¢" (C2 A2) allowed; "©" (C2 A9) is made of allowed bytes but is another character.
  EXPECT_TRUE(Algorithm::OnlyCharactersIn("\xC3\xA9\xC2\xA2\xC3\xA9", "\xC3\xA9\xC2\xA2"));
  EXPECT_FALSE(Algorithm::OnlyCharactersIn("\xC2\xA9", "\xC3\xA9\xC2\xA2"));
}

TEST(AlgorithmTextTest, ParseQueryString) {
  using Map = std::map<std::string, std::string>;
  // The fragment after '#' is cut off, so "hard" does not come back as "hard#tab=shop".
  EXPECT_EQ(Algorithm::ParseQueryString("https://play.example.com/open?level=12&mode=hard#tab=shop"),
            (Map{{"level", "12"}, {"mode", "hard"}}));
  // Values come back raw: "a%20b" keeps its escape, and "x=1=2" splits at the first '=' only. A
  // pair with no name is dropped, while names may hold a dot or begin with a digit or underscore.
  EXPECT_EQ(Algorithm::ParseQueryString("spirebound://reward?gift.id=a%20b&x=1=2&=skip&9lives=no&_ok=1"),
            (Map{{"gift.id", "a%20b"}, {"x", "1=2"}, {"9lives", "no"}, {"_ok", "1"}}));
  // A host that happens to contain "&name=" is not part of the query.
  EXPECT_EQ(Algorithm::ParseQueryString("https://a&b=c@host.com?y=2"), (Map{{"y", "2"}}));
  EXPECT_EQ(Algorithm::ParseQueryString("?a=1&b=2"), (Map{{"a", "1"}, {"b", "2"}}));
  EXPECT_TRUE(Algorithm::ParseQueryString("https://host.com/path").empty());

  Console::Capture capture;
  // On a repeated name the first value stays and the error names the key.
  EXPECT_EQ(Algorithm::ParseQueryString("/p?id=first&id=second"), (Map{{"id", "first"}}));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "\"id\""));
}

TEST(AlgorithmNumberTest, RoundHalfToEven) {
  // Ties go to the even neighbour, so 2.5 gives 2 but 3.5 gives 4. Values outside the 32-bit range
  // stop at its ends, and NaN gives 0.
  const std::pair<double, int32_t> cases[] = {{2.5, 2},          {3.5, 4},           {-2.5, -2},       {-3.5, -4},
                                              {0.5, 0},          {2.4, 2},           {2.6, 3},         {-0.6, -1},
                                              {1e10, INT32_MAX}, {-1e10, INT32_MIN}, {std::nan(""), 0}};
  for (const auto& [x, r] : cases) EXPECT_EQ(Algorithm::Round(x), r) << x;
  // This is 2^52 + 1, where neighbouring doubles are 1 apart. Rounding by adding 0.5 and flooring
  // would give ...498, since the sum itself is a tie that goes to the even double.
  EXPECT_EQ(Algorithm::RoundToEven(4503599627370497.0), 4503599627370497.0);
}

TEST(AlgorithmNumberTest, IntegerArithmeticSaturates) {
  EXPECT_EQ(Algorithm::Difference(3, 5), 2);
  EXPECT_EQ(Algorithm::Difference(5, 3), 2);
  // The true distance is 2^32 - 1, which no int32_t holds, so the result stops at INT32_MAX. The
  // next case is over by just one: 2^31.
  EXPECT_EQ(Algorithm::Difference(INT32_MIN, INT32_MAX), INT32_MAX);
  EXPECT_EQ(Algorithm::Difference(-1, INT32_MAX), INT32_MAX);
  // Subtracting in the order given would wrap to 4294967293. Unsigned results have their own
  // ceiling, so the full UINT32_MAX below is not cut to INT32_MAX.
  EXPECT_EQ(Algorithm::Difference(2u, 5u), 3u);
  EXPECT_EQ(Algorithm::Difference(0u, UINT32_MAX), UINT32_MAX);
  EXPECT_FLOAT_EQ(Algorithm::Difference(1.5f, -1.0f), 2.5f);

  EXPECT_EQ(Algorithm::Multiply(INT32_MAX, 2), INT32_MAX);
  // Negating INT32_MIN gives 2^31, one more than INT32_MAX.
  EXPECT_EQ(Algorithm::Multiply(INT32_MIN, -1), INT32_MAX);
  EXPECT_EQ(Algorithm::Plus(INT32_MIN, -1), INT32_MIN);
  // Floor goes down, not towards zero: a plain cast of -0.5 would give 0.
  EXPECT_EQ(Algorithm::FloorToInt(-0.5), -1);
  EXPECT_EQ(Algorithm::FloorToInt(1e20), INT32_MAX);
}

TEST(AlgorithmNumberTest, ClampTo) {
  EXPECT_EQ(Algorithm::ClampTo(5, 1, 3), 3);
  EXPECT_EQ(Algorithm::ClampTo(-5, 1, 3), 1);
  EXPECT_EQ(Algorithm::ClampTo(2, 1, 3), 2);
  EXPECT_EQ(Algorithm::ClampTo(std::string("m"), std::string("b"), std::string("d")), "d");
}

TEST(AlgorithmCallTest, TuplesAndPassTo) {
  // The first argument ends up last; with two arguments the result compares as a pair.
  EXPECT_EQ(Algorithm::MakeTupleAppend(1, std::string("a")), std::make_pair(std::string("a"), 1));
  EXPECT_EQ(Algorithm::MakeTupleAppend(1, 2.5, 'c'), std::make_tuple(2.5, 'c', 1));

  std::vector<int> list{1};
  // When the callable returns nothing, PassTo hands back the very object it was given, not a copy,
  // hence the address check. When it returns a value, as below, that value is the result.
  auto& same = Algorithm::PassTo(list, [](std::vector<int>& l) { l.push_back(2); });
  EXPECT_EQ(&same, &list);
  EXPECT_EQ(list, (std::vector<int>{1, 2}));
  EXPECT_EQ(Algorithm::PassTo(list, [](const std::vector<int>& l) { return l.size(); }), 2u);
  EXPECT_EQ(Algorithm::PassTo(2, 3, [](int a, int b) { return a * b; }), 6);
}

TEST(AlgorithmCallTest, NullIfAndMatchType) {
  // The condition may be a ready bool or a predicate that is given the value.
  EXPECT_FALSE(Algorithm::NullIf(5, true).has_value());
  EXPECT_EQ(Algorithm::NullIf(5, false), 5);
  EXPECT_FALSE(Algorithm::NullIf(-1, [](int v) { return v < 0; }).has_value());
  EXPECT_EQ(Algorithm::NullIf(4, [](int v) { return v < 0; }), 4);

  // The virtual destructor makes Base polymorphic, which a run-time check of an item's real type
  // needs.
  struct Base {
    virtual ~Base() = default;
  };
  struct Derived : Base {
    int hits = 0;
  };
  Derived derived;
  Base plain;
  // One match, one object of the wrong type and one null: only the first may reach the callable.
  Base* items[] = {&derived, &plain, nullptr};
  int calls = 0;
  for (Base* item : items)
    Algorithm::ProceedIfMatchType<Derived>(item, [&](Derived& d) {
      ++d.hits;
      ++calls;
    });
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(derived.hits, 1);
}

TEST(AlgorithmDictionaryTest, ReplaceCallsActionOnlyForExistingKey) {
  std::map<std::string, int> scores{{"a", 1}};
  std::vector<int> old;
  auto record = [&](int v) { old.push_back(v); };
  // The inner call runs first and reports the old 1 before "a" becomes 10. The outer one adds "b"
  // without calling record, and "b" lands in scores only because Replace returns the map itself.
  Algorithm::Replace(Algorithm::Replace(scores, "a", 10, record), "b", 20, record);
  EXPECT_EQ(old, (std::vector<int>{1}));
  EXPECT_EQ(scores, (std::map<std::string, int>{{"a", 10}, {"b", 20}}));
}

TEST(AlgorithmDictionaryTest, ValueSelectAndToDictionary) {
  const std::map<std::string, int> source{{"x", 2}, {"y", 3}};
  const auto pairs = Algorithm::ValueSelect(source, [](int v) { return v * 10; });
  EXPECT_EQ(Algorithm::ToDictionary(pairs), (std::map<std::string, int>{{"x", 20}, {"y", 30}}));

  Console::Capture capture;
  // Key 1 comes twice: 'a' stays, 'c' is dropped and the error is logged.
  const std::vector<std::pair<int, char>> repeated{{1, 'a'}, {2, 'b'}, {1, 'c'}};
  EXPECT_EQ(Algorithm::ToDictionary(repeated), (std::map<int, char>{{1, 'a'}, {2, 'b'}}));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "repeated key"));
}

TEST(AlgorithmSequenceTest, FillToSizePassesEachNewIndex) {
  std::vector<size_t> v{100};
  // The generator gets the position being filled, here 1, 2 and 3, so the existing 100 is left
  // alone.
  Algorithm::FillToSize(v, 4, [](size_t i) { return i * 2; });
  EXPECT_EQ(v, (std::vector<size_t>{100, 2, 4, 6}));
  // A vector already longer than the asked size is neither cut nor filled.
  Algorithm::FillToSize(v, 2, [](size_t) -> size_t {
    ADD_FAILURE() << "generator called for a full vector";
    return 0;
  });
  EXPECT_EQ(v.size(), 4u);
}

TEST(AlgorithmSequenceTest, LoopingElementAt) {
  const std::vector<char> v{'a', 'b', 'c'};
  // Indices wrap both ways over three elements: 5 is 2 past one full turn, and -4 is -1 after one
  // turn back, the last element. C++'s % alone leaves -4 % 3 at -1, which is no valid index.
  const std::pair<int64_t, char> cases[] = {{0, 'a'}, {2, 'c'}, {3, 'a'}, {5, 'c'}, {-1, 'c'}, {-3, 'a'}, {-4, 'c'}};
  for (const auto& [i, e] : cases) EXPECT_EQ(Algorithm::LoopingElementAt(v, i), e) << i;

  Console::Capture capture;
  // With nothing to wrap over, the result is the type's default value and an error.
  EXPECT_EQ(Algorithm::LoopingElementAt(std::vector<int>{}, 3), 0);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "empty"));
}

TEST(AlgorithmSequenceTest, IndicesWhereAndExclude) {
  const std::vector<int> v{4, 1, 4, 2, 4};
  EXPECT_EQ(Algorithm::IndicesWhere(v, [](int x) { return x == 4; }), (std::vector<size_t>{0, 2, 4}));
  EXPECT_TRUE(Algorithm::IndicesWhere(v, [](int x) { return x > 9; }).empty());
  EXPECT_EQ(Algorithm::Exclude(v, 4), (std::vector<int>{1, 2}));
}

TEST(AlgorithmSequenceTest, ShuffleIsAPermutationDrivenByTheGlobalRandom) {
  std::vector<int> source(20);
  for (int i = 0; i < 20; ++i) source[static_cast<size_t>(i)] = i;

  // Seeding again with the same number must repeat the order; the third shuffle carries on from
  // where the generator stands and so differs.
  Random::Global().Seed(99);
  const auto first = Algorithm::Shuffle(source);
  Random::Global().Seed(99);
  EXPECT_EQ(Algorithm::Shuffle(source), first);
  EXPECT_NE(Algorithm::Shuffle(source), first);
  EXPECT_NE(first, source);

  // The source is in ascending order, so sorting the shuffled copy must give it back exactly if no
  // element was lost or doubled.
  auto sorted = first;
  std::sort(sorted.begin(), sorted.end());
  EXPECT_EQ(sorted, source);
}

TEST(HashCodeTest, CombinesAsTimes33Xor) {
  EXPECT_EQ(static_cast<int32_t>(HashCode::Of(5)), 5);
  // 5 × 33 = 165, and 165 ^ 7 = 162; the next step gives 162 × 33 = 5346, and 5346 ^ 1 = 5347.
  EXPECT_EQ(static_cast<int32_t>(HashCode::Of(5).And(7)), (5 * 33) ^ 7);
  EXPECT_EQ(static_cast<int32_t>(HashCode::Of(5).And(7).And(1)), (((5 * 33) ^ 7) * 33) ^ 1);
  // Order matters: 1 then 2 gives 33 ^ 2 = 35, while 2 then 1 gives 66 ^ 1 = 67.
  EXPECT_NE(static_cast<int32_t>(HashCode::Of(1).And(2)), static_cast<int32_t>(HashCode::Of(2).And(1)));
  // Wraps in 32 bits: 0x7FFFFFFF × 33 mod 2^32 = 0x7FFFFFDF.
  EXPECT_EQ(static_cast<int32_t>(HashCode::Of(INT32_MAX).And(0)), 0x7FFFFFDF);
  EXPECT_EQ(HashCode::CombineHashCodes(-1, 0), -33);
}

TEST(HashCodeTest, ItemHashes) {
  EXPECT_EQ(HashCode::HashOf(-1), -1);
  EXPECT_EQ(HashCode::HashOf(true), 1);
  // The low 32 bits are all zero here, so the 1 shows that the high half takes part in the hash.
  EXPECT_EQ(HashCode::HashOf(int64_t{1} << 32), 1);
  EXPECT_EQ(HashCode::HashOf(static_cast<const int*>(nullptr)), 0);
  // An empty optional hashes to 0 like a null pointer, and a filled one hashes as the value it
  // holds.
  EXPECT_EQ(HashCode::HashOf(std::optional<int>{}), 0);
  EXPECT_EQ(HashCode::HashOf(std::optional<int>{9}), 9);
  // Texts hash by their characters however they are held.
  const std::string text = "abc";
  EXPECT_EQ(HashCode::HashOf(text), HashCode::HashOf("abc"));
  EXPECT_EQ(HashCode::HashOf(text), HashCode::HashOf(text.c_str()));
  EXPECT_NE(HashCode::HashOf(text), HashCode::HashOf(std::string("abd")));
}

}  // namespace
