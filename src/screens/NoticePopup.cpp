/*
 * Shows one line and starts a delayed call that closes the notice again. Tell opens it through the
 * screen manager, which runs Init for each telling.
 */
#include "screens/NoticePopup.h"

#include "platform/assets/Fields.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Text.h"
#include "screens/CanvasManager.h"
#include "screens/ScreenWidgets.h"

void NoticePopup::Init(const UIParams& initParams) {
  BaseUIMenu::Init(initParams);
  if (!message) message = ScreenWidgets(gameObject(), "Notice").Get<Text>(messagePath);
  if (!initParams.empty())
    if (const auto* line = std::any_cast<std::string>(&initParams[0]); line && message) message->text = *line;
  // A new line restarts the full wait: told at 0 s and again at 1.5 s, a 2 s notice goes at 3.5 s.
  hideTween.Kill();
  // Real time: a notice told while the game is slowed or paused still goes.
  hideTween = DOVirtualDelayedCall(
                  seconds,
                  [this] {
                    // Closing through the manager also takes the notice off its open list, which
                    // Close alone does not do.
                    CanvasManager* canvas = CanvasManager::Ins();
                    if (canvas && canvas->IsShown(kScreenName))
                      canvas->CloseUI(kScreenName);
                    else
                      Close();
                  },
                  true)
                  .SetTarget(gameObject()->Id());
}

void NoticePopup::Close() {
  BaseUIMenu::Close();
  // Closed early, the notice must not be closed again by the old timer.
  hideTween.Kill();
}

void NoticePopup::Tell(const std::string& line) {
  if (CanvasManager* canvas = CanvasManager::Ins()) canvas->OpenUI(kScreenName, {line}, CanvasManager::kOnTop);
}

void NoticePopup::ReadFields(const Fields& fields) {
  BaseUIMenu::ReadFields(fields);
  fields.Read("message", messagePath);
  fields.ReadWithin("seconds", seconds, 0.1f, 60.0f);
}
