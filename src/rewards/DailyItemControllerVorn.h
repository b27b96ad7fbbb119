// One gift of the seven-day row: its day, picture and amount, and the look of its state (claimed in this
// row, due now, or waiting).
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "progress/RewardDatabases.h"

class Image;
class SceneObject;
class Text;

// Values are the row's states in order; never renumber.
enum class DailyGiftItemState : int32_t { Pass = 0, Current = 1, Lock = 2 };

class DailyItemControllerVorn : public Component {
 public:
  // ---- authored widgets (node paths below this one) ----
  Text* DayText = nullptr;
  Image* GiftIcon = nullptr;
  Text* NumText = nullptr;
  SceneObject* CurGroup = nullptr;  // the look of the gift that is due
  SceneObject* GetGroup = nullptr;  // the look of a claimed gift

  // "Day N", the gift's picture at its own size, "+amount", then the state's look.
  void SetData(const DailyGiftDataVorn& data, DailyGiftItemState state);
  // Pass: claimed look; Current: due look; Lock: neither.
  void UpdateState(DailyGiftItemState state);
  DailyGiftItemState State() const { return state; }

  // Fields: "DayText", "GiftIcon", "NumText", "CurGroup", "GetGroup" (node paths).
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override { Lookup(); }

 private:
  void Lookup();

  std::string dayPath = "DayText";
  std::string iconPath = "GiftIcon";
  std::string numPath = "NumText";
  std::string curPath = "CurGroup";
  std::string getPath = "GetGroup";
  DailyGiftItemState state = DailyGiftItemState::Lock;
  bool looked = false;
};
