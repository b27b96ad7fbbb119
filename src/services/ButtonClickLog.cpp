// Button press reports.
#include "services/ButtonClickLog.h"

#include "platform/render/JsonFields.h"
#include "services/GameAnalytics.h"

void ButtonClickLog::LogEventButtonClick() { GameAnalytics::LogEventButton(nameScreen, nameButton); }

void ButtonClickLog::ReadFields(const nlohmann::json& fields) {
  nameScreen = JsonFields::String(fields, "nameScreen", nameScreen);
  nameButton = JsonFields::String(fields, "nameButton", nameButton);
}
