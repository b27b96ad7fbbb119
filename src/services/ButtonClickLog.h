// Reports a press of the button it sits on as "button_click" with its screen and button names.
#pragma once

#include <string>

#include "platform/scene/Component.h"

class ButtonClickLog : public Component {
 public:
  std::string nameScreen;
  std::string nameButton;

  // Bound to the button's click.
  void LogEventButtonClick();
  void ReadFields(const Fields& fields) override;
};
