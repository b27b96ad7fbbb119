// The interstitial-on-click behaviour for buttons.
#include "ads/AdsInterBehavior.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "ads/AdsController.h"
#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Button.h"

// Turns a click on a button into a request for an interstitial. Start takes over the button and
// subscribes ShowInter, ShowInter hands the controller one action that fires closeEvent, and
// OnDestroy ends the subscription if the button still exists.
void AdsInterBehavior::Start() {
  Button* target = button ? button : gameObject()->GetComponent<Button>();
  if (!target) return;
  target->onClick.Clear();
  listenedButton = target;
  listenedOwner = target->gameObject()->Id();
  clickSubscription = target->onClick.Add([this] { ShowInter(); });
}

void AdsInterBehavior::OnDestroy() {
  // The button is touched only while its object still holds it.
  if (SceneObject* owner = listenedOwner.Get())
    for (const auto& c : owner->Components())
      if (c.get() == listenedButton) listenedButton->onClick.Remove(clickSubscription);
  listenedButton = nullptr;
}

void AdsInterBehavior::ShowInter() {
  AdsController* controller = AdsController::Instances();
  // Without a controller the click does nothing, and closeEvent does not fire.
  if (!controller) return;
  std::weak_ptr<void> alive = aliveToken;
  controller->ShowInterstitial(
      [this, alive] {
        // Checked before any member is touched: the token dies with the component, after which the
        // captured pointer would dangle.
        if (!alive.expired()) closeEvent.Invoke();
      },
      positionId);
}

void AdsInterBehavior::ReadFields(const Fields& fields) {
  Component::ReadFields(fields);
  fields.Read("positionId", positionId);
}
