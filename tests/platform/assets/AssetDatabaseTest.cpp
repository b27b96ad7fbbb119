// Asset lookup across roots, refusal of names that would leave them, the JSON cache and polled loads.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/base/Console.h"

namespace fs = std::filesystem;

namespace {
// Checks how AssetDatabase turns asset names into files under an ordered list of roots, and how it
// caches, polls and reports failures. Each fixture test works in a temporary folder named after
// itself, emptied in SetUp and removed in TearDown, so files left by an earlier run cannot answer
// a lookup. Write puts files below that folder, and db searches its "first" root and then its
// "second". The tests at the end also build databases from the environment variable and from the
// default roots.
class AssetDatabaseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    base = fs::temp_directory_path() /
           ("spirebound-assets-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(base);
    fs::create_directories(base / "first" / "data");
    fs::create_directories(base / "second" / "data");
    db.SetRoots({(base / "first").string(), (base / "second").string()});
  }
  void TearDown() override { fs::remove_all(base); }
  // Replaces an existing file. The stream is a temporary, so it is flushed and closed when the
  // statement ends and the next lookup sees the whole text.
  void Write(const fs::path& rel, const std::string& text) {
    fs::create_directories((base / rel).parent_path());
    std::ofstream(base / rel, std::ios::binary) << text;
  }
  fs::path base;
  AssetDatabase db;
};
}  // namespace

TEST_F(AssetDatabaseTest, ResolvesThroughRootsInOrder) {
  Write("first/data/Shared.json", R"({"from": "first"})");
  Write("second/data/Shared.json", R"({"from": "second"})");
  Write("second/data/OnlySecond.json", R"({"from": "second"})");

  // Both roots hold Shared; the earlier root wins. OnlySecond below is found by falling through to
  // the next one.
  EXPECT_EQ(db.ResolvePath("data/Shared", "json"), (base / "first/data/Shared.json").string());
  EXPECT_EQ(db.ResolvePath("data/OnlySecond", ".json"), (base / "second/data/OnlySecond.json").string());
  EXPECT_EQ(db.ResolvePath("data/Shared.json", "json"), (base / "first/data/Shared.json").string())
      << "a name that already carries the extension is not given it twice";
  EXPECT_EQ(db.ResolvePath("data/Shared.json"), (base / "first/data/Shared.json").string());
  EXPECT_TRUE(db.Exists("data/OnlySecond", "json"));
  EXPECT_FALSE(db.Exists("data/Missing", "json"));
  EXPECT_FALSE(db.Exists("data", "")) << "folders are not assets";

  const nlohmann::json* j = db.LoadJson("data/Shared");
  ASSERT_NE(j, nullptr);
  EXPECT_EQ(j->at("from"), "first");
}

TEST_F(AssetDatabaseTest, RefusesNamesThatLeaveTheRoots) {
  // A real file just outside the roots: a refused name must not reach it.
  Write("Secret.json", R"({"secret": true})");
  // Two dots inside a name are not a parent step, so this one must stay loadable while ".." as a
  // path part is refused.
  Write("first/data/ok..name.json", R"({"ok": true})");

  const char* refused[] = {"../Secret", "data/../../Secret", "..", "/etc/passwd", "data\\Secret", "C:/Secret", ""};
  for (const char* name : refused) {
    SCOPED_TRACE(name);
    // A new capture for each name, so the "refused" line must come from that name.
    Console::Capture cap;
    EXPECT_FALSE(AssetDatabase::IsSafeName(name));
    EXPECT_EQ(db.ResolvePath(name, "json"), "");
    EXPECT_EQ(db.LoadJson(name), nullptr);
    EXPECT_TRUE(cap.Contains(LogLevel::Error, "refused"));
  }
  for (const char* name : {"data/ok..name", "./data/ok..name", "sprites/hero/body"})
    EXPECT_TRUE(AssetDatabase::IsSafeName(name)) << name;
  EXPECT_NE(db.LoadJson("data/ok..name"), nullptr);
}

TEST_F(AssetDatabaseTest, JsonIsParsedOnceAndKept) {
  Write("first/data/Gifts.json", R"({"days": [1, 2, 3]})");
  const nlohmann::json* a = db.LoadJson("data/Gifts");
  ASSERT_NE(a, nullptr);
  Write("first/data/Gifts.json", R"({"days": [9]})");
  // The file now lists one day, but the same pointer comes back and still shows three.
  EXPECT_EQ(db.LoadJson("data/Gifts"), a) << "the second load is served from the cache";
  EXPECT_EQ(a->at("days").size(), 3u);

  db.ClearCache();
  const nlohmann::json* b = db.LoadJson("data/Gifts");
  ASSERT_NE(b, nullptr);
  // Compares the content, not the address: a newly read document could land where the old one was.
  EXPECT_EQ(b->at("days").size(), 1u) << "after ClearCache the file is read again";

  Write("first/data/Other.json", R"({"days": [4]})");
  const nlohmann::json* other = db.LoadJson("data/Other");
  Write("first/data/Gifts.json", R"({"days": [7, 8]})");
  // Drops one entry only, where ClearCache above drops them all. The unchanged pointer for Other
  // proves it.
  db.Forget("data/Gifts");
  EXPECT_EQ(db.LoadJson("data/Gifts")->at("days").size(), 2u) << "a forgotten document is read again";
  EXPECT_EQ(db.LoadJson("data/Other"), other) << "the others stay cached";
}

TEST_F(AssetDatabaseTest, BrokenAndMissingJsonLogOnceAndAnswerNull) {
  Write("first/data/Broken.json", R"({"days": [1, 2,)");
  Console::Capture cap;
  EXPECT_EQ(db.LoadJson("data/Broken"), nullptr);
  EXPECT_EQ(db.LoadJson("data/Broken"), nullptr);
  // Counts lines with the full path, so the message must name the resolved file and not just the
  // asset.
  EXPECT_EQ(cap.Count((base / "first/data/Broken.json").string()), 1) << "the error names the file, once";
  EXPECT_EQ(db.LoadJson("data/Nowhere"), nullptr);
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "data/Nowhere.json"));

  // Comments are allowed in authored records.
  Write("first/data/Commented.json", "{\n  // days of the week\n  \"days\": 7\n}");
  const nlohmann::json* c = db.LoadJson("data/Commented");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->at("days"), 7);
}

TEST_F(AssetDatabaseTest, AsyncLoadsCompleteAtTheNextPoll) {
  Write("first/data/Towers.json", R"({"floors": 5})");
  int calls = 0;
  std::shared_ptr<JsonLoadRequest> inner;
  auto req = db.LoadJsonAsync("data/Towers");
  req->completed = [&](const JsonLoadRequest& r) {
    ++calls;
    EXPECT_TRUE(r.isDone);
    inner = db.LoadJsonAsync("data/Towers");  // started from a completion: waits for the next poll
  };
  EXPECT_FALSE(req->isDone);
  EXPECT_EQ(req->asset, nullptr);

  db.PollAsync();
  EXPECT_TRUE(req->isDone);
  EXPECT_EQ(req->progress, 1);
  ASSERT_NE(req->asset, nullptr);
  // Polled and direct loads share one cache, so both give the same pointer.
  EXPECT_EQ(req->asset, db.LoadJson("data/Towers"));
  EXPECT_EQ(calls, 1);
  ASSERT_NE(inner, nullptr);
  EXPECT_FALSE(inner->isDone);

  db.PollAsync();
  EXPECT_TRUE(inner->isDone);
  EXPECT_EQ(inner->asset, req->asset);
  EXPECT_EQ(calls, 1) << "a completion runs once";
  EXPECT_EQ(db.PendingCount(), 0);
}

TEST_F(AssetDatabaseTest, AsyncLoadOfARefusedOrMissingNameCompletesEmpty) {
  Console::Capture cap;
  auto refused = db.LoadJsonAsync("../Secret");
  auto missing = db.LoadJsonAsync("data/Nowhere");
  EXPECT_TRUE(cap.Contains(LogLevel::Error, "refused")) << "refusal is reported when the load is asked for";
  db.PollAsync();
  // A failed load still completes. Callers have to test asset for null, since isDone alone does
  // not mean success.
  EXPECT_TRUE(refused->isDone);
  EXPECT_EQ(refused->asset, nullptr);
  EXPECT_TRUE(missing->isDone);
  EXPECT_EQ(missing->asset, nullptr);
}

TEST_F(AssetDatabaseTest, AddedRootResolvesEarlierMisses) {
  fs::create_directories(base / "late");
  Write("late/data/Late.json", R"({"late": 1})");
  // This miss must not be remembered for good: the same name has to resolve once a root that holds
  // it is added.
  EXPECT_EQ(db.LoadJson("data/Late"), nullptr);
  db.AddRoot((base / "late").string());
  EXPECT_NE(db.LoadJson("data/Late"), nullptr);
}

TEST_F(AssetDatabaseTest, EnvironmentListReplacesDefaultRoots) {
  // The double colon leaves an empty entry in the list, which is skipped: two roots come out, not
  // three.
  std::string list = (base / "first").string() + "::" + (base / "second").string();
  ::setenv("SPIREBOUND_ASSETS", list.c_str(), 1);
  // The variable is read during construction, so it can be unset straight afterwards. It has to
  // be, or the defaults built below and later tests in this process would pick it up.
  AssetDatabase fromEnv;
  ::unsetenv("SPIREBOUND_ASSETS");
  EXPECT_EQ(fromEnv.Roots(), (std::vector<std::string>{(base / "first").string(), (base / "second").string()}));

  AssetDatabase defaults;
  ASSERT_EQ(defaults.Roots().size(), 2u);
  EXPECT_EQ(defaults.Roots()[0], SPIREBOUND_BUILT_ASSETS);
  EXPECT_EQ(defaults.Roots()[1], SPIREBOUND_SOURCE_ASSETS);
}

TEST(AssetDatabaseBuilt, PngSizeComesFromTheRasterisedSprite) {
  AssetDatabase db;  // default roots: the build tree holds the PNGs rasterised from assets/sprites
  AssetDatabase::ImageSize s = db.PngSize("sprites/test/two_tone");
  EXPECT_EQ(s.width, 40);
  EXPECT_EQ(s.height, 20);
  // A missing image answers 0 by 0, so a caller can tell it from a real size.
  AssetDatabase::ImageSize none = db.PngSize("sprites/test/absent");
  EXPECT_EQ(none.width, 0);
  EXPECT_EQ(none.height, 0);
}
