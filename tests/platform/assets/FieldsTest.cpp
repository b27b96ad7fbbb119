// The reader of authored fields: what a missing, well-formed or mistyped value gives, what is logged, and
// that one bad field in a template costs nothing but itself.
#include "platform/assets/Fields.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <tuple>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioMixer.h"
#include "platform/base/Console.h"
#include "platform/physics/Physics.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"

namespace {
// Checks the Fields reader, which takes values out of parsed JSON by key and falls back to a
// default when one is absent or mistyped. Tests wrap a document together with a path, capture the
// console, and compare both the value read and the errors logged; this helper counts those by
// adding one for each Error line. Clearing the log between cases starts the count again from zero.
// The last two tests send bad fields through Template, AnimationClip and AudioMixer to see the
// same behaviour in whole assets.
int Errors(const Console::Capture& log) {
  int n = 0;
  for (const LogLine& l : log.Lines()) n += l.level == LogLevel::Error;
  return n;
}
}  // namespace

TEST(FieldsTest, ScalarsKeepTheirDefaultWhenMissingSilentlyAndWhenMistypedLoudly) {
  const nlohmann::json j = nlohmann::json::parse(R"({
    "int": 7, "wholeFloat": 3.0, "halfFloat": 2.5, "tooBig": 3000000000, "intText": "7", "null": null,
    "float": 1.5, "floatFromInt": 2, "floatText": "fast",
    "flag": true, "flagNumber": 1,
    "text": "hello", "textNumber": 4
  })");
  // The second and third arguments join into the prefix of each message, "data/Sample.rec.".
  const Fields f(j, "data/Sample", "rec");
  Console::Capture log;
  // Integers.
  for (const auto& [key, expected, logged] :
       std::vector<std::tuple<const char*, int32_t, bool>>{{"int", 7, false},
                                                           {"wholeFloat", 3, false},
                                                           {"halfFloat", -1, true},
                                                           {"tooBig", -1, true},
                                                           {"intText", -1, true},
                                                           {"null", -1, false},
                                                           {"absent", -1, false}}) {
    log.Clear();
    // No key holds -1, so finding it afterwards shows that Read left the variable alone. 3.0
    // passes because it is whole; 3000000000 is above the int32 limit of 2147483647; null counts
    // as absent and stays silent.
    int32_t v = -1;
    f.Read(key, v);
    EXPECT_EQ(v, expected) << key;
    EXPECT_EQ(Errors(log), logged ? 1 : 0) << key;
    if (logged) {
      EXPECT_TRUE(log.Contains(LogLevel::Error, std::string("data/Sample.rec.") + key + ": expected")) << key;
    }
  }
  // Narrow and unsigned integers are range-checked against their own type.
  log.Clear();
  uint8_t small = 9;
  // A uint8_t holds 0 to 255. Both values must fail and not wrap, which would store 44 for 300 and
  // 255 for -1. The temporary document lives until the end of the statement, long enough for Read.
  EXPECT_FALSE(Fields(nlohmann::json{{"n", 300}}).Read("n", small));
  EXPECT_FALSE(Fields(nlohmann::json{{"n", -1}}).Read("n", small));
  EXPECT_EQ(small, 9);
  EXPECT_EQ(Errors(log), 2);

  log.Clear();
  EXPECT_FLOAT_EQ(f.Float("float", 0), 1.5f);
  EXPECT_FLOAT_EQ(f.Float("floatFromInt", 0), 2.0f);
  EXPECT_FLOAT_EQ(f.Float("floatText", 9), 9.0f);
  EXPECT_TRUE(f.Bool("flag", false));
  EXPECT_FALSE(f.Bool("flagNumber", false));
  EXPECT_EQ(f.String("text", "d"), "hello");
  EXPECT_EQ(f.String("textNumber", "d"), "d");
  EXPECT_EQ(f.String("absent", "d"), "d");
  // floatText, flagNumber and textNumber log one line each; the absent key adds none.
  EXPECT_EQ(Errors(log), 3);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "data/Sample.rec.floatText: expected a number, keeping the default"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "data/Sample.rec.flagNumber: expected true or false"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "data/Sample.rec.textNumber: expected a text"));
}

TEST(FieldsTest, VectorsAndColoursTakeTheirFormsAndKeepTheDefaultOtherwise) {
  const nlohmann::json f = nlohmann::json::parse(R"({
    "list": [7, 8], "object": {"z": 9}, "text": "no", "badPart": [1, "x"], "badObjectPart": {"x": 1, "y": "y"},
    "hex": "#FF000080", "rgb": [0, 1, 0], "channels": {"b": 0.5}, "badHex": "#GG0000", "shortList": [1, 2]
  })");
  const Fields r(f, "a");
  Console::Capture log;
  const Vec3 def{1, 2, 3};
  // A list of two fills x and y, and z comes from the default.
  EXPECT_EQ(r.Vector3("list", def), Vec3(7, 8, 3));
  EXPECT_EQ(r.Vector3("object", def), Vec3(1, 2, 9));
  EXPECT_EQ(r.Vector2("list", {0, 0}), Vec2(7, 8));
  EXPECT_EQ(Errors(log), 0);
  EXPECT_EQ(r.Vector3("text", def), def);
  EXPECT_EQ(r.Vector3("badPart", def), def);
  // A bad part of an object is named by its own path; the good parts are still read.
  EXPECT_EQ(r.Vector3("badObjectPart", def), Vec3(1, 2, 3));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "a.badObjectPart.y: expected a number"));
  // One line each for text, badPart and badObjectPart.
  EXPECT_EQ(Errors(log), 3);

  log.Clear();
  const Color white{1, 1, 1, 1};
  Color c = r.ColorValue("hex", white);
  EXPECT_FLOAT_EQ(c.r, 1);
  EXPECT_FLOAT_EQ(c.g, 0);
  // Hex 80 is 128, so alpha is 128/255, about 0.5.
  EXPECT_NEAR(c.a, 128 / 255.0f, 1e-6);
  c = r.ColorValue("rgb", white);
  EXPECT_FLOAT_EQ(c.g, 1);
  EXPECT_FLOAT_EQ(c.r, 0);
  // Only b is given; the other channels come from white.
  c = r.ColorValue("channels", white);
  EXPECT_FLOAT_EQ(c.b, 0.5f);
  EXPECT_FLOAT_EQ(c.r, 1);
  EXPECT_EQ(Errors(log), 0);
  // The last two keys hold lists of two numbers, too short for a colour, so the default stays.
  for (const char* bad : {"badHex", "shortList", "list"}) {
    log.Clear();
    c = r.ColorValue(bad, white);
    EXPECT_FLOAT_EQ(c.r, 1) << bad;
    EXPECT_FLOAT_EQ(c.g, 1) << bad;
    EXPECT_EQ(Errors(log), 1) << bad;
  }
}

TEST(FieldsTest, ListsSkipBadEntriesAndKeepTheDefaultWhenTheyAreNoList) {
  const nlohmann::json j = {{"names", {"a", "b"}}, {"mixed", {"a", 3, "c"}}, {"text", "a"}, {"ints", {1, "2", 3}}};
  const Fields f(j, "db");
  const std::vector<std::string> def = {"default"};
  Console::Capture log;
  EXPECT_EQ(f.Strings("names", def), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(f.Strings("absent", def), def);
  EXPECT_EQ(Errors(log), 0);
  // The bad entry is left out and the rest close up. The index in the message is the place in the
  // source list, here 1, not in the result.
  EXPECT_EQ(f.Strings("mixed", def), (std::vector<std::string>{"a", "c"}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "db.mixed[1]: expected a text, skipped"));
  EXPECT_EQ(f.Strings("text", def), def);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "db.text: expected a list of texts"));
  std::vector<int32_t> ints;
  // Read answers true although an entry was skipped: the value was a list.
  EXPECT_TRUE(f.Read("ints", ints));
  EXPECT_EQ(ints, (std::vector<int32_t>{1, 3}));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "db.ints[1]"));
}

TEST(FieldsTest, NestedRecordsAndChoicesAreNamedByTheirPath) {
  const nlohmann::json j = nlohmann::json::parse(R"({
    "config": {"level": "x"}, "notObject": 3,
    "rows": [{"v": 1}, {"v": true}, 5],
    "shape": "circle", "shapeNumber": 1, "badShape": "Hexagon", "outOfTable": 7
  })");
  const Fields f(j, "data/Boss");
  Console::Capture log;
  // Object returns a reader for the nested record with its key added to the path, which is how the
  // message can name config.level.
  EXPECT_EQ(f.Object("config").Int("level", 4), 4);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "data/Boss.config.level: expected an integer"));
  // Absent and mistyped records read as empty; only the mistyped one is reported.
  log.Clear();
  EXPECT_EQ(f.Object("absent").Int("level", 4), 4);
  EXPECT_EQ(Errors(log), 0);
  EXPECT_EQ(f.Object("notObject").Int("level", 4), 4);
  EXPECT_EQ(Errors(log), 1);

  log.Clear();
  std::vector<Fields> rows = f.List("rows");
  // The third row is no object but still gets a reader, so indices match the document.
  // RequireObject below is what tells it apart, and it logs when the row fails.
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].Int("v", 0), 1);
  EXPECT_EQ(rows[1].Int("v", 0), 0);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "data/Boss.rows[1].v"));
  EXPECT_FALSE(rows[2].RequireObject());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "data/Boss.rows[2]: expected an object"));

  enum class Shape { Rect, Circle };
  const auto table = {std::pair{"Rect", Shape::Rect}, std::pair{"Circle", Shape::Circle}};
  log.Clear();
  Shape s = Shape::Rect;
  // Text is matched without regard to case: "circle" finds Circle. A number works too, 1 giving
  // Circle, while 7 further down has no entry.
  EXPECT_TRUE(f.Choice("shape", s, table));
  EXPECT_EQ(s, Shape::Circle);
  s = Shape::Rect;
  EXPECT_TRUE(f.Choice("shapeNumber", s, table));
  EXPECT_EQ(s, Shape::Circle);
  EXPECT_EQ(Errors(log), 0);
  // Set to the value that is not first in the table, so a failed Choice that reset it to Rect
  // would show.
  s = Shape::Circle;
  EXPECT_FALSE(f.Choice("badShape", s, table));
  EXPECT_FALSE(f.Choice("outOfTable", s, table));
  EXPECT_EQ(s, Shape::Circle);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "data/Boss.badShape: expected one of Rect, Circle"));
  EXPECT_EQ(Errors(log), 2);
}

TEST(FieldsTest, KeptReadersOwnTheirCopy) {
  Fields kept;
  {
    const nlohmann::json j = {{"path", "Panel/Button"}};
    // j is destroyed at the closing brace, so the reads below work only if Keep made its own copy
    // of the document.
    kept = Fields(j, "ui/Home").Keep();
  }
  EXPECT_EQ(kept.String("path", ""), "Panel/Button");
  EXPECT_EQ(kept.where(), "ui/Home");
}

// A string where a number goes, in the middle of a component's record: one line names the asset, the node
// and the key; the fields before and after it are read all the same.
TEST(FieldsTest, AWrongTypedTemplateFieldIsLoggedOnceAndTheOtherFieldsAreStillRead) {
  Engine engine;
  // Registered before the template is used, so that the record's "type" text can be turned into a
  // component.
  ComponentRegistry::Register<Rigidbody2D>("Rigidbody2D");
  auto tpl = Template::FromJson("prefabs/test/Crate", nlohmann::json::parse(R"({
    "name": "Crate",
    "children": [{"name": "Body", "components": [
      {"type": "Rigidbody2D", "gravityScale": 0.5, "mass": "heavy", "drag": 0.25, "isKinematic": true}
    ]}]
  })"));
  // The capture starts after the template is parsed, so the single error counted below arises in
  // Instantiate, where the component's fields are read.
  Console::Capture log;
  SceneObject* crate = tpl->Instantiate();
  ASSERT_NE(crate, nullptr);
  auto* body = crate->Find("Body")->GetComponent<Rigidbody2D>();
  ASSERT_NE(body, nullptr);
  EXPECT_FLOAT_EQ(body->gravityScale, 0.5f);
  EXPECT_FLOAT_EQ(body->mass, 1.0f) << "the bad field keeps its default";
  EXPECT_FLOAT_EQ(body->drag, 0.25f) << "a field after the bad one is still read";
  EXPECT_TRUE(body->isKinematic);
  ASSERT_EQ(Errors(log), 1);
  // Counts the whole line, which fixes the order of its parts: asset, node path, component type
  // and key, then what was expected.
  EXPECT_EQ(log.Count("prefabs/test/Crate: Crate/Body: Rigidbody2D.mass: expected a number, keeping the default"), 1);

  // Pooled objects are built from their template again and again: the line is not repeated.
  SceneObject* again = tpl->Instantiate();
  EXPECT_FLOAT_EQ(again->Find("Body")->GetComponent<Rigidbody2D>()->drag, 0.25f);
  EXPECT_EQ(Errors(log), 1);
}

// Assets whose own members have the wrong type used to throw out of the loader (a node's name or tag, a
// clip's length, a mixer group's name): they now load with the defaults and say where.
TEST(FieldsTest, MistypedAssetMembersLoadWithTheirDefaultsInsteadOfThrowing) {
  Engine engine;
  Console::Capture log;
  auto tpl = Template::FromJson("prefabs/test/Odd", nlohmann::json::parse(R"({
    "name": 5, "tag": 3, "position": "up", "children": [{"name": "Kid", "scale": 2, "active": "no"}]
  })"));
  ASSERT_NE(tpl, nullptr);
  // A name that is no text falls back to the asset's own name. Messages about its nodes call the
  // root GameObject, as the path checked below shows.
  EXPECT_EQ(tpl->name(), "prefabs/test/Odd");
  SceneObject* root = tpl->Instantiate();
  ASSERT_NE(root, nullptr);
  SceneObject* kid = root->Find("Kid");
  ASSERT_NE(kid, nullptr);
  EXPECT_EQ(kid->transform().localScale(), Vec3(2, 2, 2)) << "one number is a uniform scale";
  // "no" is text and not a boolean, so the node keeps the default and stays active.
  EXPECT_TRUE(kid->activeSelf());
  EXPECT_TRUE(log.Contains(LogLevel::Error, "position: expected a vector"));
  EXPECT_TRUE(log.Contains(LogLevel::Error, "prefabs/test/Odd: GameObject/Kid: node.active: expected true or false"));

  log.Clear();
  AnimationClip clip = AnimationClip::FromJson("jab", nlohmann::json{{"length", "long"}, {"loop", true}}, "anim/Jab");
  // The mistyped length leaves 0, and loop is read all the same.
  EXPECT_FLOAT_EQ(clip.length, 0);
  EXPECT_TRUE(clip.loop);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "anim/Jab.length: expected a number"));

  log.Clear();
  // The extra braces make groups an array holding one object, hence groups[0] in the message.
  // Unlike the template and the clip, the mixer does not load with defaults here: with the name of
  // its only group unreadable, the result is null.
  EXPECT_EQ(AudioMixer::FromJson("audio/Odd", nlohmann::json{{"groups", {{{"name", 7}}}}}), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "audio/Odd.groups[0].name: expected a text"));
}
