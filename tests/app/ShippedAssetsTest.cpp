// The assets the game ships are read without a single bad field: every template (built, not woken), every
// database and every settings asset. A field the reader reports here would silently keep its default in
// the game.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ads/AudienceAdsManager.h"
#include "ads/SDKDataAssets.h"
#include "app/App.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/outside/OutsideServices.h"
#include "platform/outside/ads/AdNetworks.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "progress/EquipmentData.h"
#include "progress/LevelData.h"
#include "progress/RewardDatabases.h"
#include "rewards/SpinRewardData.h"
#include "services/GameServicesSettings.h"

namespace {
// Asset names ("ui/HomeUI") of the JSON files under `folder` of the first root that has it.
std::vector<std::string> JsonAssetsUnder(const AssetDatabase& assets, const std::string& folder) {
  namespace fs = std::filesystem;
  std::vector<std::string> names;
  for (const std::string& root : assets.Roots()) {
    const fs::path dir = fs::path(root) / folder;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) continue;
    for (const auto& entry : fs::recursive_directory_iterator(dir))
      if (entry.is_regular_file() && entry.path().extension() == ".json")
        names.push_back(fs::relative(entry.path(), root).replace_extension().generic_string());
    if (!names.empty()) break;
  }
  return names;
}
}  // namespace

TEST(ShippedAssetsTest, EveryAuthoredFieldHasTheFormItsReaderExpects) {
  GameContext context;
  Engine engine;
  RegisterAllComponents();
  Template::ClearCache();
  Console::Capture log;

  // Templates are built under an inactive shelf: fields are read, nothing wakes up.
  SceneObject* shelf = SceneObject::Create("Shelf");
  shelf->SetActive(false);
  int built = 0;
  for (const char* folder : {"ui", "prefabs"})
    for (const std::string& name : JsonAssetsUnder(engine.assets(), folder))
      if (auto t = Template::Load(name); t && t->Instantiate(shelf)) ++built;
  EXPECT_GT(built, 20) << "the shipped templates were not found";

  auto record = [&](const char* name) -> const nlohmann::json& {
    const nlohmann::json* j = engine.assets().LoadJson(name);
    EXPECT_NE(j, nullptr) << name;
    static const nlohmann::json none;
    return j ? *j : none;
  };
  const MapTowersVorn levels = MapTowersFromJson(record("data/MapTowers_Old"), "data/MapTowers_Old");
  EXPECT_FALSE(levels.listInforMap.empty());
  DailyGiftDatabaseFromJson(record("data/DailyGiftDatabase"), "data/DailyGiftDatabase");
  AchievementDatabaseFromJson(record("data/AchievementDatabase"), "data/AchievementDatabase");
  SkinListFromJson(record("data/SkinList"), "data/SkinList");
  ArmorListFromJson(record("data/ArmorList"), "data/ArmorList");
  WeaponListFromJson(record("data/WeaponList"), "data/WeaponList");
  SpinRewardDataFromJson(record("data/SpinRewardData"), "data/SpinRewardData");

  GameServicesSettings::Instance();
  SDKDataAssets::Instance();
  AudienceAdsManager::Instance();
  EXPECT_TRUE(OutsideServices::LoadSettingsAsset(engine.assets()));
  EXPECT_TRUE(AdNetworks::LoadSettingsAsset(engine.assets()));

  for (const LogLine& line : log.Lines())
    if (line.level == LogLevel::Error && line.text.find(": expected ") != std::string::npos) ADD_FAILURE() << line.text;
}
