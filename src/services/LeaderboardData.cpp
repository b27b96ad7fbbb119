// Reading leaderboard records from the server's JSON.
#include "services/LeaderboardData.h"

#include "platform/base/Console.h"

namespace {
// Reads the member into `field` when it holds the right type; a wrong type is logged and skipped.
template <typename T>
void ReadMember(const nlohmann::json& j, const char* key, T& field) {
  auto it = j.find(key);
  // Null counts as missing; without this test a null text would throw below and be logged as a
  // wrong type.
  if (it == j.end() || it->is_null()) return;
  try {
    // The assignment happens only after the conversion succeeds, so a throw leaves the field's
    // earlier value in place.
    field = it->get<T>();
  } catch (const nlohmann::json::exception&) {
    Console::LogError(std::string("Leaderboard record: \"") + key + "\" has the wrong type");
  }
}
template <typename T>
void ReadOptional(const nlohmann::json& j, const char* key, std::optional<T>& field) {
  T value{};
  auto it = j.find(key);
  if (it == j.end() || it->is_null()) return;
  ReadMember(j, key, value);
  // Keeps failed reads from looking like real values. A text is logged by ReadMember and leaves
  // value at 0, and true converts to 1 without throwing; neither is a number, so the field stays
  // empty.
  if (it->is_number()) field = value;
}
}  // namespace

void from_json(const nlohmann::json& j, LeaderboardItem& item) {
  if (!j.is_object()) {
    Console::LogError("Leaderboard record is not an object");
    return;
  }
  ReadMember(j, "playerId", item.playerId);
  ReadMember(j, "name", item.name);
  ReadMember(j, "avatarUrl", item.avatarUrl);
  ReadOptional(j, "clazz", item.clazz);
  ReadMember(j, "score", item.score);
  ReadMember(j, "rank", item.rank);
  ReadMember(j, "countryCode", item.countryCode);
  auto it = j.find("metadata");
  // Other types are skipped without a log line, so metadata stays an object.
  if (it != j.end() && it->is_object()) item.metadata = *it;
}

void from_json(const nlohmann::json& j, LeaderboardResponse& response) {
  if (!j.is_object()) {
    Console::LogError("Leaderboard answer is not an object");
    return;
  }
  ReadMember(j, "status", response.status);
  auto it = j.find("items");
  // Entries that are not objects still take a place: [5, {"rank": 2}] gives two items, the first
  // with all defaults.
  if (it != j.end() && it->is_array())
    for (const nlohmann::json& item : *it) response.items.push_back(item.get<LeaderboardItem>());
}

void from_json(const nlohmann::json& j, PeriodicallyLeaderboardInfo& info) {
  if (!j.is_object()) {
    Console::LogError("Leaderboard info is not an object");
    return;
  }
  // Empty means the server gave no usable time, which differs from 0 seconds left.
  ReadOptional(j, "remainSeconds", info.remainSeconds);
}
