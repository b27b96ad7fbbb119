// The file store's own duties: creating its folder, surviving a killed process, and recovering from a damaged
// file by moving it aside instead of refusing to start.
#include "platform/prefs/SqlitePrefStore.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "FailingVfs.h"
#include "platform/base/Console.h"

namespace fs = std::filesystem;

namespace {
std::string ReadAll(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteAll(const fs::path& p, const std::string& bytes) {
  std::ofstream out(p, std::ios::binary | std::ios::trunc);
  out << bytes;
}

std::string RandomBytes(size_t n, unsigned seed) {
  std::mt19937 rng(seed);
  std::string bytes(n, '\0');
  for (char& c : bytes) c = static_cast<char>(rng());
  return bytes;
}

class SqlitePrefStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::replace(name.begin(), name.end(), '/', '_');  // parameterised names hold a slash
    dir = fs::temp_directory_path() / ("spirebound-sqlite-" + std::to_string(getpid()) + "-" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    path = (dir / "prefs.db").string();
  }
  void TearDown() override { fs::remove_all(dir); }

  std::vector<fs::path> MovedAside() const {
    std::vector<fs::path> found;
    for (const auto& e : fs::directory_iterator(dir)) {
      if (e.path().filename().string().find(".corrupt-") != std::string::npos) found.push_back(e.path());
    }
    return found;
  }

  fs::path dir;
  std::string path;
};

TEST_F(SqlitePrefStoreTest, CreatesMissingFoldersAndReportsItsPath) {
  std::string nested = (dir / "a" / "b" / "prefs.db").string();
  Console::Capture capture;
  auto store = SqlitePrefStore::Open(nested);
  EXPECT_EQ(store->Path(), nested);
  EXPECT_TRUE(store->IsPersistent());
  store->SetInt("k", 1);
  EXPECT_TRUE(fs::exists(nested));
  EXPECT_EQ(capture.Count(""), 0);
}

// Each round kills a writer at a random point; every set that had returned must be on disk, and the file must
// open cleanly (a torn write must never look like damage).
TEST_F(SqlitePrefStoreTest, SetsThatReturnedSurviveAKilledProcess) {
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> delayMs(2, 45);
  for (int round = 0; round < 10; ++round) {
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      // The connection is opened after the fork: SQLite connections must not cross one.
      close(fds[0]);
      auto store = SqlitePrefStore::Open(path);
      for (int32_t i = store->GetInt("n") + 1;; ++i) {
        store->SetInt("n", i);
        if (write(fds[1], &i, sizeof i) != static_cast<ssize_t>(sizeof i)) _exit(1);
      }
    }
    close(fds[1]);
    int32_t last = 0;
    ASSERT_EQ(read(fds[0], &last, sizeof last), static_cast<ssize_t>(sizeof last)) << "writer died, round " << round;
    std::this_thread::sleep_for(std::chrono::milliseconds(delayMs(rng)));
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFSIGNALED(status));
    for (int32_t v; read(fds[0], &v, sizeof v) == static_cast<ssize_t>(sizeof v);) last = v;
    close(fds[0]);

    Console::Capture capture;
    auto store = SqlitePrefStore::Open(path);
    EXPECT_TRUE(store->IsPersistent());
    EXPECT_FALSE(capture.Contains(LogLevel::Error, "")) << "round " << round;
    EXPECT_TRUE(MovedAside().empty()) << "round " << round;
    // The child may have committed one more set than it managed to report, never two.
    int32_t n = store->GetInt("n", -1);
    EXPECT_GE(n, last) << "round " << round;
    EXPECT_LE(n, last + 1) << "round " << round;
  }
}

// Services write from their own threads; every set must still land whole.
TEST_F(SqlitePrefStoreTest, SetsFromSeveralThreadsAllLand) {
  {
    auto store = SqlitePrefStore::Open(path);
    std::vector<std::thread> writers;
    for (int t = 0; t < 4; ++t) {
      writers.emplace_back([&store, t] {
        for (int i = 0; i < 100; ++i) {
          std::string key = "t" + std::to_string(t) + "-" + std::to_string(i);
          store->SetString(key, key);
          store->SetInt("shared", i);
        }
      });
    }
    for (auto& w : writers) w.join();
  }
  auto store = SqlitePrefStore::Open(path);
  for (int t = 0; t < 4; ++t) {
    for (int i = 0; i < 100; ++i) {
      std::string key = "t" + std::to_string(t) + "-" + std::to_string(i);
      EXPECT_EQ(store->GetString(key, "missing"), key);
    }
  }
  EXPECT_EQ(store->GetInt("shared", -1), 99);
}

struct Damage {
  const char* name;
  void (*make)(const std::string& path);
};
void PrintTo(const Damage& d, std::ostream* os) { *os << d.name; }

const Damage damages[] = {
    {"random bytes with companions",
     [](const std::string& path) {
       WriteAll(path, RandomBytes(8192, 1));
       WriteAll(path + "-wal", RandomBytes(4096, 2));
       WriteAll(path + "-shm", RandomBytes(32768, 3));
     }},
    {"short garbage", [](const std::string& path) { WriteAll(path, "not a database"); }},
    {"overwritten pages",
     [](const std::string& path) {
       {
         auto store = SqlitePrefStore::Open(path);
         for (int i = 0; i < 500; ++i) store->SetString("key" + std::to_string(i), std::string(64, 'v'));
       }
       std::string bytes = ReadAll(path);
       ASSERT_GT(bytes.size(), 8192u);
       std::string noise = RandomBytes(bytes.size() - 4096, 4);
       bytes.replace(4096, noise.size(), noise);  // keeps the header page, ruins the rest
       WriteAll(path, bytes);
     }},
    {"another program's database",
     [](const std::string& path) {
       // A sound SQLite file whose prefs table has other columns: not a store this game can use.
       sqlite3* db = nullptr;
       ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
       ASSERT_EQ(sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, value BLOB)", nullptr, nullptr, nullptr), SQLITE_OK);
       sqlite3_close(db);
     }},
};

class SqlitePrefStoreDamageTest : public SqlitePrefStoreTest, public ::testing::WithParamInterface<Damage> {};

TEST_P(SqlitePrefStoreDamageTest, DamagedFileIsMovedAsideAndAFreshStoreWorks) {
  GetParam().make(path);
  if (HasFatalFailure()) return;
  const std::string original = ReadAll(path);
  const bool hadWal = fs::exists(path + "-wal");

  Console::Capture capture;
  auto store = SqlitePrefStore::Open(path);
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_FALSE(store->HasKey("key1"));

  std::vector<fs::path> moved = MovedAside();
  fs::path aside;
  for (const auto& p : moved) {
    if (p.filename().string().find("-wal") == std::string::npos &&
        p.filename().string().find("-shm") == std::string::npos) {
      aside = p;
    }
  }
  ASSERT_FALSE(aside.empty());
  EXPECT_EQ(ReadAll(aside), original);
  EXPECT_EQ(fs::exists(aside.string() + "-wal"), hadWal);
  EXPECT_TRUE(capture.Contains(LogLevel::Error, path));
  EXPECT_TRUE(capture.Contains(LogLevel::Error, aside.string()));

  store->SetInt("fresh", 11);
  store.reset();
  capture.Clear();
  store = SqlitePrefStore::Open(path);
  EXPECT_EQ(store->GetInt("fresh"), 11);
  EXPECT_FALSE(capture.Contains(LogLevel::Error, ""));
  EXPECT_EQ(MovedAside().size(), moved.size());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SqlitePrefStoreDamageTest, ::testing::ValuesIn(damages),
                         [](const ::testing::TestParamInfo<Damage>& info) {
                           std::string name;
                           for (const char* c = info.param.name; *c; ++c) name += std::isalnum(*c) ? *c : '_';
                           return name;
                         });

// When no file can be made at all the game still starts, keeping values for this run.
TEST_F(SqlitePrefStoreTest, UnwritableLocationFallsBackToMemoryWithAnError) {
  WriteAll(dir / "plain-file", "x");
  std::string impossible = (dir / "plain-file" / "prefs.db").string();
  Console::Capture capture;
  auto store = SqlitePrefStore::Open(impossible);
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_TRUE(capture.Contains(LogLevel::Error, impossible));
  store->SetInt("k", 3);
  EXPECT_EQ(store->GetInt("k"), 3);
  EXPECT_EQ(ReadAll(dir / "plain-file"), "x");
}
}  // namespace

namespace {
// A healthy store that cannot be written at start (a read-only folder, a full disk) is read as it stands:
// the game plays on with the stored level and coins, says so once, never calls the store damaged, never
// moves it, and keeps changes for the run. The next writable start finds the file as it was.
class UnwritableStoreTest : public SqlitePrefStoreTest, public ::testing::WithParamInterface<failingvfs::Fault> {
 protected:
  void TearDown() override {
    failingvfs::Current() = failingvfs::Fault::None;
    SqlitePrefStoreTest::TearDown();
  }
};

TEST_P(UnwritableStoreTest, AHealthyStoreIsReadAndPlayedOnWithoutSaving) {
  {
    auto store = SqlitePrefStore::Open(path, failingvfs::Name());
    ASSERT_TRUE(store->IsPersistent());
    store->SetInt("CUR_LEVEL", 42);
    store->SetString("SELECTED_SKIN", "ninja");
  }
  const std::string before = ReadAll(path);

  failingvfs::Current() = GetParam();
  Console::Capture capture;
  auto store = SqlitePrefStore::Open(path, failingvfs::Name());
  EXPECT_FALSE(store->IsPersistent());
  EXPECT_EQ(store->GetInt("CUR_LEVEL"), 42);
  EXPECT_EQ(store->GetString("SELECTED_SKIN"), "ninja");
  EXPECT_TRUE(capture.Contains(LogLevel::Error, "cannot be written"));
  EXPECT_FALSE(capture.Contains("damaged"));
  EXPECT_TRUE(MovedAside().empty());
  store->SetInt("CUR_LEVEL", 43);
  EXPECT_EQ(store->GetInt("CUR_LEVEL"), 43) << "changes last for the run";

  store.reset();
  failingvfs::Current() = failingvfs::Fault::None;
  EXPECT_EQ(ReadAll(path), before);
  store = SqlitePrefStore::Open(path, failingvfs::Name());
  EXPECT_TRUE(store->IsPersistent());
  EXPECT_EQ(store->GetInt("CUR_LEVEL"), 42);
}

INSTANTIATE_TEST_SUITE_P(Faults, UnwritableStoreTest,
                         ::testing::Values(failingvfs::Fault::ReadOnlyFolder, failingvfs::Fault::DiskFull),
                         [](const ::testing::TestParamInfo<failingvfs::Fault>& info) {
                           return info.param == failingvfs::Fault::DiskFull ? std::string("DiskFull")
                                                                            : std::string("ReadOnlyFolder");
                         });
}  // namespace
