// Reading outside input within bounds: regular files only, JSON within a size and a depth, ordered documents
// in linear time, and dumps that survive invalid UTF-8.
#include "platform/base/OutsideInput.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

namespace {
// Puts all the opening brackets before the closing ones, so Nested(2) is "[[]]": valid JSON whose
// depth is exactly the number asked for.
std::string Nested(int depth) {
  return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']');
}

class OutsideFileTest : public ::testing::Test {
 protected:
  void SetUp() override { std::filesystem::create_directories(dir); }
  void TearDown() override { std::filesystem::remove_all(dir); }
  // The process id in the name keeps test programs running at the same time out of each other's
  // files. Tests within one process share the path, so each must remove the directory before the
  // next creates it.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() / ("spirebound-outside-" + std::to_string(::getpid()));
};
}  // namespace

TEST_F(OutsideFileTest, OnlyRegularFilesWithinTheLimitAreRead) {
  const std::string file = (dir / "a.json").string();
  // The temporary stream is destroyed at the end of the statement, which flushes and closes it, so
  // all seven bytes are in the file before anything reads it.
  std::ofstream(file) << "{\"a\":1}";
  const std::string fifo = (dir / "pipe").string();
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);

  std::string text, error;
  EXPECT_TRUE(ReadRegularFile(file, text, error));
  EXPECT_EQ(text, "{\"a\":1}");
  struct Case {
    std::string path;
    size_t limit;
    const char* says;
  };
  // The third row takes the file that was just read successfully and lowers the limit to 3 bytes,
  // below its 7, so only the limit can be the cause of the refusal.
  for (const Case& c : {Case{fifo, 100, "is not a regular file"}, Case{dir.string(), 100, "is not a regular file"},
                        Case{file, 3, "is larger than 3 bytes"}, Case{(dir / "none").string(), 100, "cannot read"}}) {
    text = "left";
    // Cleared for each row so that a message left by the row before cannot satisfy the search
    // below.
    error.clear();
    EXPECT_FALSE(ReadRegularFile(c.path, text, error, c.limit)) << c.path;  // a FIFO would block here
    EXPECT_NE(error.find(c.says), std::string::npos) << error;
  }
}

TEST_F(OutsideFileTest, AFileOfManyReadChunksIsReadWholeUpToTheLimitByte) {
  const std::string file = (dir / "big.json").string();
  std::string content(200000, 'x');
  // A changing letter every 997 bytes breaks up the run of x, so a chunk read twice, dropped or
  // put in the wrong place would show in the comparison.
  for (size_t i = 0; i < content.size(); i += 997) content[i] = static_cast<char>('a' + i % 26);
  std::ofstream(file, std::ios::binary) << content;
  std::string text, error;
  // The limit is inclusive: 200000 bytes pass with a limit of 200000 and fail with 199999.
  EXPECT_TRUE(ReadRegularFile(file, text, error, content.size())) << error;
  EXPECT_EQ(text, content);
  EXPECT_FALSE(ReadRegularFile(file, text, error, content.size() - 1));
  EXPECT_NE(error.find("is larger than 199999 bytes"), std::string::npos) << error;
}

TEST(OutsideJsonTest, DocumentsPastTheSizeOrDepthLimitAreRefusedWithTheReason) {
  struct Case {
    std::string text;
    bool ok;
    const char* says;
  };
  const OutsideLimits limits{1000, 8};
  // Each limit is tried on both sides of its edge or with a near miss. The 1001 blanks are not
  // valid JSON either, yet the size must be the reason given.
  const Case cases[] = {
      {"{\"a\":[1,{\"b\":2}]}", true, ""},
      {Nested(8), true, ""},
      {Nested(9), false, "nested deeper than 8 levels"},
      {"[\"[[[[[[[[[[[[\"]", true, ""},    // brackets inside strings do not nest
      {"[\"\\\"[[[[[[[[[[\"]", true, ""},  // nor after an escaped quote
      {std::string(1001, ' '), false, "larger than 1000 bytes"},
      {"{\"a\":", false, "not valid JSON"},
  };
  // Both document types go through the same rows, since they must agree on what is accepted and on
  // the exact reason for a refusal.
  for (const Case& c : cases) {
    nlohmann::json plain;
    nlohmann::ordered_json ordered;
    std::string e1, e2;
    EXPECT_EQ(ParseOutsideJson(c.text, plain, e1, limits), c.ok) << c.text.substr(0, 40);
    EXPECT_EQ(ParseOutsideJson(c.text, ordered, e2, limits), c.ok) << c.text.substr(0, 40);
    if (!c.ok) {
      EXPECT_EQ(e1, c.says);
      EXPECT_EQ(e2, c.says);
      EXPECT_TRUE(plain.is_discarded());
      EXPECT_TRUE(ordered.is_discarded());
    }
  }
  // A hundred thousand levels is refused before any parser or dump could recurse into it.
  nlohmann::json deep;
  std::string error;
  // The text is 200000 bytes, well under the 1048576 allowed here, so it is the depth limit of 64
  // that refuses it.
  EXPECT_FALSE(ParseOutsideJson(Nested(100000), deep, error, OutsideLimits{1u << 20, 64}));
}

TEST(OutsideJsonTest, OrderedDocumentsKeepTheirOrderAndTheLibrarysRuleForRepeatedKeys) {
  nlohmann::ordered_json doc;
  std::string error;
  ASSERT_TRUE(ParseOutsideJson(R"({"z":1,"a":{"y":[1,2,{"k":null}],"b":true},"z":3,"m":"t"})", doc, error));
  // The repeated key "z" keeps its first position but takes its last value, 3. Comparing with the
  // library's own parse first ties that rule to the library, and the literal below then pins the
  // result.
  EXPECT_EQ(doc.dump(),
            nlohmann::ordered_json::parse(R"({"z":1,"a":{"y":[1,2,{"k":null}],"b":true},"z":3,"m":"t"})").dump());
  EXPECT_EQ(doc.dump(), R"({"z":3,"a":{"y":[1,2,{"k":null}],"b":true},"m":"t"})");

  // Three hundred thousand keys: one pass (the library's own ordered parse takes minutes here).
  std::string many = "{";
  for (int i = 0; i < 300000; ++i) many += (i ? ",\"k" : "\"k") + std::to_string(i) + "\":" + std::to_string(i);
  many += "}";
  // The text comes to about 4.9 million bytes, so the limit has to be raised to 8 MiB for the
  // document to get in.
  ASSERT_TRUE(ParseOutsideJson(many, doc, error, OutsideLimits{8u << 20, 4}));
  ASSERT_EQ(doc.size(), 300000u);
  EXPECT_EQ(doc.begin().key(), "k0");
  EXPECT_EQ((--doc.end()).key(), "k299999");
}

TEST(OutsideJsonTest, DumpsReplaceInvalidUtf8AndLogPrefixesAreShort) {
  // E9 opens a three-byte sequence that never continues, and FF never occurs in UTF-8. The
  // library's default dump throws on such bytes; here each one becomes U+FFFD, written EF BF BD.
  nlohmann::json j = {{"name", std::string("Ren\xE9\xFF")}};
  std::string text;
  ASSERT_NO_THROW(text = DumpOutside(j));
  EXPECT_EQ(text, "{\"name\":\"Ren\xEF\xBF\xBD\xEF\xBF\xBD\"}");
  EXPECT_EQ(LogPrefix("short"), "short");
  // The cut keeps the first 10 bytes and reports the full length, so a log reader can tell how
  // much was left out.
  const std::string cut = LogPrefix(std::string(5000, 'x'), 10);
  EXPECT_EQ(cut, "xxxxxxxxxx… (5000 bytes)");
}
