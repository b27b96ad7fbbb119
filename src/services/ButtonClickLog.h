// Reports a press of the button it sits on as "button_click" with its screen and button names. It listens
// to the button on its own object from the moment it wakes, so its report comes before what the screen
// itself does on that click.
#pragma once

#include <cstdint>
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class Button;

class ButtonClickLog : public Component {
 public:
  std::string nameScreen;
  std::string nameButton;

  // Bound to the button's click.
  void LogEventButtonClick();
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  // The button listened to, and its object's id: the button may go first.
  Button* listenedButton = nullptr;
  ObjectId listenedOwner;
  uint64_t clickSubscription = 0;
};
