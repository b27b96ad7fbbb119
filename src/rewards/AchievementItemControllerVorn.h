// One row of the achievement screen: the achievement's picture and name, its progress against the goal of
// the current step, the coin reward of that step, and a claim button once the goal is reached. Each claimed
// step doubles both the goal and the reward; progress is never reset, so every goal is measured against the
// total counted so far.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "progress/RewardDatabases.h"
#include "screens/BaseUIMenu.h"

class Button;
class DynamicDataManagerVorn;
class Image;
class SceneObject;
class Text;

class AchievementItemControllerVorn : public BaseUIComp {
 public:
  // Goal and reward of the step after `steps` claimed ones: the base values times 2^steps, held within
  // the int32 range; a goal is at least 1, so a step can never be claimed with nothing counted.
  static int32_t Goal(const AchievementDataVorn& record, int32_t steps);
  static int32_t Reward(const AchievementDataVorn& record, int32_t steps);
  // Whether the record's current step can be claimed with the stored progress.
  static bool Claimable(const AchievementDataVorn& record, const DynamicDataManagerVorn& progress);

  // ---- authored widgets (node paths below this one) ----
  Image* Icon = nullptr;
  Text* Name = nullptr;
  Text* Num = nullptr;  // "progress/goal"
  Button* ClaimButton = nullptr;
  SceneObject* NoClaim = nullptr;    // the look while nothing can be claimed
  std::vector<Text*> RewardNumText;  // every text showing "+reward"
  Image* ProgressBar = nullptr;      // filled image
  SceneObject* NotiIcon = nullptr;   // attention marker while a step can be claimed
  std::string ClaimAudio = "sounds/gift_claim";

  // ---- state ----
  int id = -1;             // row index
  int32_t numCoinAdd = 0;  // reward of the current step
  AchievementDataVorn data;

  void SetData(int index, const AchievementDataVorn& record);
  // Shows the stored progress and steps.
  void UpdateUI();
  // The claim button: pays the step's reward and moves to the next step; nothing when the goal is not met.
  void OnClaimClick();

  // Fields: "Icon", "Name", "Num", "ClaimButton", "NoClaim", "ProgressBar", "NotiIcon" (node paths),
  // "RewardNumText" (list of node paths), "ClaimAudio".
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override { Bind(); }

 private:
  void Lookup();
  void Bind();

  std::string iconPath = "Icon";
  std::string namePath = "Name";
  std::string numPath = "Bar/Num";
  std::string claimPath = "ClaimButton";
  std::string noClaimPath = "NoClaim";
  std::vector<std::string> rewardPaths;
  std::string barPath = "Bar/Fill";
  std::string notiPath = "NotiIcon";
  bool looked = false;
  bool bound = false;
};
