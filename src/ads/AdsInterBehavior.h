// Put on a button: a click asks for an interstitial at the authored placement and, when it closed (or
// could not be shown), fires the authored close event.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/base/Event.h"
#include "platform/scene/Component.h"
#include "platform/scene/SceneObject.h"

class Button;

class AdsInterBehavior : public Component {
 public:
  int32_t positionId = 1;
  Event<> closeEvent;
  Button* button = nullptr;  // null: the button on the same object

  // Asks the controller for the interstitial; closeEvent fires when it is over.
  void ShowInter();

  void ReadFields(const Fields& fields) override;

 protected:
  // Takes the button over: its other click listeners are removed.
  void Start() override;
  void OnDestroy() override;

 private:
  // The button listened to, and its object's id: the button may go first.
  Button* listenedButton = nullptr;
  ObjectId listenedOwner;
  uint64_t clickSubscription = 0;
  // The close action may run after this component is gone.
  std::shared_ptr<int> aliveToken = std::make_shared<int>(0);
};
