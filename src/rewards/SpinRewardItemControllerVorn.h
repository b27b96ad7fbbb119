// One sector display of the lucky-spin wheel: the sector's picture and its "+N" coin count, or a special
// skin's picture alone while the special sector hands out skins.
#pragma once

#include <string>

#include "rewards/SpinRewardData.h"
#include "screens/BaseUIMenu.h"

class Image;
class Text;

class SpinRewardItemControllerVorn : public BaseUIComp {
 public:
  // ---- authored (node paths below this one, read in ReadFields) ----
  Image* mainIcon = nullptr;
  Text* quantitiesText = nullptr;

  // ---- state ----
  SpinRewardVorn CurretData;  // the sector shown

  // Shows the sector: its icon and "+value".
  void SetUp(const SpinRewardVorn& data);
  // Shows a picture in place of the sector's icon, without a count.
  void SetIconSkin(const std::string& image);

  // Fields: "mainIcon" and "quantitiesText", node paths ("" names this node).
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void Lookup();

  std::string mainIconPath = "Icon";
  std::string quantitiesTextPath = "Text";
  bool looked = false;
};
