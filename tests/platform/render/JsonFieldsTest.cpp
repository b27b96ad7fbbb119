// The readers of authored fields: what a missing, well-formed or mistyped value gives.
#include "platform/render/JsonFields.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

TEST(JsonFieldsTest, VectorsTakeListsOrObjectsAndKeepTheDefaultForMissingParts) {
  const Vec3 def{1, 2, 3};
  // The double braces around z make nlohmann build an object; {"z", 9} alone would be a
  // two-element array.
  const nlohmann::json f = {{"list", {7, 8}}, {"object", {{"z", 9}}}, {"text", "no"}};
  // Two numbers fill x and y, so z keeps the default 3.
  EXPECT_EQ(JsonFields::Vector3(f, "list", def), Vec3(7, 8, 3));
  EXPECT_EQ(JsonFields::Vector3(f, "object", def), Vec3(1, 2, 9));
  EXPECT_EQ(JsonFields::Vector3(f, "text", def), def);
  EXPECT_EQ(JsonFields::Vector3(f, "absent", def), def);
  EXPECT_EQ(JsonFields::Vector2(f, "list", {0, 0}), Vec2(7, 8));
}

TEST(JsonFieldsTest, StringListsSayWhetherTheyWereWellFormed) {
  const std::vector<std::string> def = {"default"};
  const nlohmann::json f = {{"names", {"a", "b"}}, {"mixed", {"a", 3}}, {"text", "a"}};
  struct Case {
    const char* key;
    // The 3 in "mixed" is dropped and "a" kept; "text" gives an empty list, while an absent key
    // gives the default and counts as well formed.
    std::vector<std::string> expected;
    bool wellFormed;
  } cases[] = {{"names", {"a", "b"}, true}, {"mixed", {"a"}, false}, {"text", {}, false}, {"absent", def, true}};
  for (const Case& c : cases) {
    // Starts opposite to the expected flag, so a call that never wrote it would fail.
    bool wellFormed = !c.wellFormed;
    EXPECT_EQ(JsonFields::StringList(f, c.key, def, &wellFormed), c.expected) << c.key;
    EXPECT_EQ(wellFormed, c.wellFormed) << c.key;
  }
}
