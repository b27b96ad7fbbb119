// Button press reports.
#include "services/ButtonClickLog.h"

#include "platform/assets/Fields.h"
#include "services/GameAnalytics.h"

void ButtonClickLog::LogEventButtonClick() { GameAnalytics::LogEventButton(nameScreen, nameButton); }

void ButtonClickLog::ReadFields(const Fields& fields) {
  nameScreen = fields.String("nameScreen", nameScreen);
  nameButton = fields.String("nameButton", nameButton);
}
