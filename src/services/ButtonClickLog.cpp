// Button press reports.
#include "services/ButtonClickLog.h"

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/ui/Button.h"
#include "services/GameAnalytics.h"

void ButtonClickLog::Awake() {
  Button* button = gameObject()->GetComponent<Button>();
  if (!button) {
    Console::LogWarning("ButtonClickLog on " + gameObject()->name() + ": no button to listen to");
    return;
  }
  listenedButton = button;
  listenedOwner = gameObject()->Id();
  // The handler captures `this`, so its subscription number is kept for OnDestroy to remove it.
  clickSubscription = button->onClick.Add([this] { LogEventButtonClick(); });
}

void ButtonClickLog::OnDestroy() {
  // The button is touched only while its object still holds it.
  if (SceneObject* owner = listenedOwner.Get())
    for (const auto& c : owner->Components())
      if (c.get() == listenedButton) listenedButton->onClick.Remove(clickSubscription);
  listenedButton = nullptr;
}

void ButtonClickLog::LogEventButtonClick() { GameAnalytics::LogEventButton(nameScreen, nameButton); }

void ButtonClickLog::ReadFields(const Fields& fields) {
  Component::ReadFields(fields);
  // A field left out of the data keeps its present value.
  nameScreen = fields.String("nameScreen", nameScreen);
  nameButton = fields.String("nameButton", nameButton);
}
