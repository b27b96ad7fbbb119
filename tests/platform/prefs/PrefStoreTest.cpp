// Behaviour every preference store shares (run on the memory and the SQLite backends; the SQLite one is closed
// and reopened between writing and reading, so each case also checks persistence), and the PlayerPrefs facade.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "platform/base/GameContext.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/SqlitePrefStore.h"

namespace fs = std::filesystem;
using namespace std::string_literals;

namespace {
// Runs the same tests on two stores through the PrefStore interface, with the parameter naming the
// backend. A test writes through store, calls Reopen and reads through store again. For SQLite
// this closes the database and opens the same file anew, so only what reached the disk can be
// read, and references to the old store no longer hold. Each file test has its own folder, named
// after the process and the test and removed before and after. The last test leaves the fixture
// aside and checks which store the PlayerPrefs calls reach.
class PrefStoreContract : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    if (IsFile()) {
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      // A parameterised test's name contains a slash, as in DeleteKeyAndDeleteAll/sqlite, which
      // would otherwise split the folder name into two levels.
      std::replace(name.begin(), name.end(), '/', '_');
      dir = fs::temp_directory_path() / ("spirebound-prefs-" + std::to_string(getpid()) + "-" + name);
      fs::remove_all(dir);
    }
    Reopen();
  }
  void TearDown() override {
    // Closes the database before its files are deleted.
    store.reset();
    if (IsFile()) fs::remove_all(dir);
  }
  bool IsFile() const { return GetParam() == "sqlite"; }
  // The memory store keeps its values; the file store is closed and read back from disk.
  void Reopen() {
    if (!IsFile()) {
      if (!store) store = std::make_unique<MemoryPrefStore>();
      return;
    }
    store.reset();
    // SetUp removes dir and does not make it again, so the first call counts on Open to create the
    // folder.
    auto file = SqlitePrefStore::Open((dir / "prefs.db").string());
    ASSERT_TRUE(file->IsPersistent());
    store = std::move(file);
  }

  fs::path dir;
  std::unique_ptr<PrefStore> store;
};

TEST_P(PrefStoreContract, AbsentKeysAnswerTheCallersDefault) {
  EXPECT_FALSE(store->HasKey("missing"));
  EXPECT_EQ(store->GetInt("missing", 42), 42);
  EXPECT_EQ(store->GetInt("missing"), 0);
  EXPECT_EQ(store->GetFloat("missing", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("missing", "fallback"), "fallback");
  EXPECT_EQ(store->GetString("missing"), "");
}

TEST_P(PrefStoreContract, ValuesOfEveryKindRoundTrip) {
  const int32_t ints[] = {0, 1, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
  const float floats[] = {0.0f,
                          -1.5f,
                          3.14159274f,
                          1e-40f /* subnormal */,
                          std::numeric_limits<float>::max(),
                          std::numeric_limits<float>::infinity()};
  // The s suffix keeps the bytes after the null: this string has 10 characters, where a plain
  // literal would be cut to 3.
  const std::string strings[] = {
      "", "plain", "ünïcødé ✓", "line\nbreak\ttab", "nul\0inside"s, std::string(100000, 'x')};
  for (size_t n = 0; n < std::size(ints); ++n) store->SetInt("i" + std::to_string(n), ints[n]);
  for (size_t n = 0; n < std::size(floats); ++n) store->SetFloat("f" + std::to_string(n), floats[n]);
  for (size_t n = 0; n < std::size(strings); ++n) store->SetString("s" + std::to_string(n), strings[n]);
  // Kept out of the array because NaN is not equal to itself, so it needs isnan instead of
  // EXPECT_EQ.
  store->SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
  store->SetInt("overwritten", 1);
  store->SetInt("overwritten", 2);
  Reopen();

  // The default of 7 is not among the stored values, so a lost key cannot pass for a stored 0.
  for (size_t n = 0; n < std::size(ints); ++n) EXPECT_EQ(store->GetInt("i" + std::to_string(n), 7), ints[n]) << n;
  for (size_t n = 0; n < std::size(floats); ++n) {
    EXPECT_EQ(store->GetFloat("f" + std::to_string(n), 7), floats[n]) << n;
  }
  for (size_t n = 0; n < std::size(strings); ++n) {
    EXPECT_EQ(store->GetString("s" + std::to_string(n), "default"), strings[n]) << n;
  }
  EXPECT_TRUE(std::isnan(store->GetFloat("nan", 7)));
  EXPECT_EQ(store->GetInt("overwritten"), 2);
}

// A read of the wrong kind answers the default, as though the key were absent, but the key still exists.
TEST_P(PrefStoreContract, ReadingAnotherKindAnswersTheDefault) {
  store->SetInt("int", 5);
  store->SetFloat("float", 1.25f);
  // Text that looks like a number must still not be converted when it is read as one.
  store->SetString("text", "12");
  store->SetString("retyped", "was text");
  // Setting a key with another kind replaces the old value, so the text must be gone afterwards.
  store->SetInt("retyped", 9);
  Reopen();

  EXPECT_EQ(store->GetFloat("int", -1), -1);
  EXPECT_EQ(store->GetString("int", "d"), "d");
  EXPECT_EQ(store->GetInt("float", -1), -1);
  EXPECT_EQ(store->GetString("float", "d"), "d");
  EXPECT_EQ(store->GetInt("text", -1), -1);
  EXPECT_EQ(store->GetFloat("text", -1), -1);
  EXPECT_TRUE(store->HasKey("int") && store->HasKey("float") && store->HasKey("text"));
  EXPECT_EQ(store->GetInt("retyped", -1), 9);
  EXPECT_EQ(store->GetString("retyped", "d"), "d");
}

TEST_P(PrefStoreContract, DeleteKeyAndDeleteAll) {
  store->SetInt("a", 1);
  store->SetString("b", "two");
  store->SetFloat("c", 3);
  store->DeleteKey("b");
  // Deleting a key that was never set must do no harm.
  store->DeleteKey("never-set");
  Reopen();
  EXPECT_TRUE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("b"));
  EXPECT_EQ(store->GetString("b", "gone"), "gone");
  EXPECT_TRUE(store->HasKey("c"));

  store->DeleteAll();
  Reopen();
  EXPECT_FALSE(store->HasKey("a"));
  EXPECT_FALSE(store->HasKey("c"));
  store->SetInt("a", 4);  // the store is still usable after being emptied
  Reopen();
  EXPECT_EQ(store->GetInt("a"), 4);
}

// Keys and values that look like SQL, quoting or patterns are data, never part of a statement.
TEST_P(PrefStoreContract, KeysAndValuesAreStoredVerbatim) {
  const std::string keys[] = {
      "it's", "\"double\"", "x'); DROP TABLE prefs; --", "'; DELETE FROM prefs WHERE '1'='1", "%", "_", "a", "a\0b"s,
      "",     "ключ"};
  // Each value carries its index and key, so mixed-up keys are noticed. Key "a" holds "v6a"; if
  // keys were cut at a null, "a\0b" would overwrite it.
  for (size_t n = 0; n < std::size(keys); ++n) store->SetString(keys[n], "v" + std::to_string(n) + keys[n]);
  store->SetString("sql value", "'); DROP TABLE prefs; --");
  store->DeleteKey("%");  // removes the key "%", not everything a pattern would match
  // Never set as a key. Read as a pattern, it would match an a and a b with any one character
  // between them.
  store->DeleteKey("a_b");
  Reopen();

  EXPECT_FALSE(store->HasKey("%"));
  for (size_t n = 0; n < std::size(keys); ++n) {
    if (keys[n] == "%") continue;
    EXPECT_EQ(store->GetString(keys[n], "absent"), "v" + std::to_string(n) + keys[n]) << n;
  }
  EXPECT_EQ(store->GetString("sql value"), "'); DROP TABLE prefs; --");
  // Would be found if keys were cut at the null, since "a" exists.
  EXPECT_FALSE(store->HasKey("a\0"s));
}

INSTANTIATE_TEST_SUITE_P(Backends, PrefStoreContract, ::testing::Values("memory", "sqlite"),
                         [](const ::testing::TestParamInfo<std::string>& info) { return info.param; });

TEST(PlayerPrefsTest, FallsBackToTheContextsMemoryStoreAndForwardsToTheInstalledOne) {
  GameContext context;
  PrefStore& fallback = PlayerPrefs::Store();
  EXPECT_EQ(&fallback, &PlayerPrefs::Store());
  PlayerPrefs::SetInt("facade-test", 3);
  EXPECT_EQ(fallback.GetInt("facade-test"), 3);

  MemoryPrefStore installed;
  // The store is a local object that PlayerPrefs does not own, so it must be uninstalled before it
  // goes out of scope.
  PlayerPrefs::SetStore(&installed);
  EXPECT_EQ(&PlayerPrefs::Store(), &installed);
  EXPECT_FALSE(PlayerPrefs::HasKey("facade-test"));
  PlayerPrefs::SetString("name", "hero");
  PlayerPrefs::SetFloat("volume", 0.5f);
  EXPECT_EQ(installed.GetString("name"), "hero");
  EXPECT_EQ(PlayerPrefs::GetFloat("volume"), 0.5f);
  PlayerPrefs::DeleteAll();
  EXPECT_FALSE(installed.HasKey("name"));

  PlayerPrefs::SetStore(nullptr);
  EXPECT_EQ(&PlayerPrefs::Store(), &fallback);
  // The fallback kept its value, so DeleteAll emptied only the store installed at the time.
  EXPECT_EQ(fallback.GetInt("facade-test"), 3);
}
}  // namespace
