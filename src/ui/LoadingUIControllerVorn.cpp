#include "ui/LoadingUIControllerVorn.h"

#include <nlohmann/json.hpp>

#include "ads/AdsController.h"
#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenExtensions.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Slider.h"
#include "platform/ui/UiRef.h"
#include "screens/CanvasManager.h"

void LoadingUIControllerVorn::ReadFields(const Fields& fields) {
  BaseUIMenu::ReadFields(fields);
  barPath = fields.String("LoadingBarFill", barPath);
  timeLoad = fields.Float("timeLoad", timeLoad);
  if (fields.Has("prefetch")) prefetch = fields.Strings("prefetch");
  looked = false;
}

void LoadingUIControllerVorn::Lookup() {
  if (looked) return;
  looked = true;
  SceneObject* node = barPath.empty() ? gameObject() : gameObject()->FindOrNull(barPath);
  LoadingBarFill = node ? node->GetComponent<Slider>() : nullptr;
  if (!LoadingBarFill) Console::LogError("Loading screen: no slider at \"" + barPath + "\"");
}

void LoadingUIControllerVorn::Start() {
  // Headless runs draw only the frames asked for: nothing to read ahead for.
  if (Renderer* renderer = engine().renderer(); renderer && engine().DrawsEveryFrame())
    for (const std::string& document : prefetch)
      for (const std::string& picture : engine().assets().PictureNames(document)) renderer->Prefetch(picture);
  StartLoading();
}

void LoadingUIControllerVorn::Init(const UIParams& initParams) {
  BaseUIMenu::Init(initParams);
  StartLoading();
}

void LoadingUIControllerVorn::StartLoading() {
  Lookup();
  fillTween.Kill();
  if (LoadingBarFill) LoadingBarFill->SetValue(0);
  // The slider is looked up again at every step: the bar may go away with its screen before it is full.
  UiRef<Slider> bar(LoadingBarFill);
  fillTween = DOValue(0, 1, timeLoad > 0 ? timeLoad : 0,
                      [bar](float v) {
                        if (Slider* s = bar.Get()) s->SetValue(v);
                      })
                  .SetEase(Ease::Linear)
                  .SetTarget(gameObject()->Id())
                  .OnComplete([this] {
                    fillTween = {};
                    OnBarFull();
                  });
}

void LoadingUIControllerVorn::OnBarFull() {
  if (LoadingBarFill) LoadingBarFill->SetValue(1);
  // A second start (Init after Start) refills the bar but must not load the scene twice.
  if (loadStarted) return;
  loadStarted = true;
  if (AdsController* ads = AdsController::Ins()) ads->ShowOpenAds();
  loading = engine().LoadSceneAsync(kNextScene);
  if (!loading) {
    Console::LogError("Loading screen: the scene " + kNextScene + " cannot be loaded");
    return;
  }
  // Over the next scene until its first screen is ready (see the header): the loading screen's canvas
  // alone, the start-up scene's camera going with its scene.
  SceneObject* cover = gameObject();
  if (Canvas* canvas = gameObject()->GetComponentInParent<Canvas>()) {
    canvas->sortingOrder = kCoverOrder;
    cover = canvas->gameObject();
  }
  cover->SetParent(nullptr, false);
  SceneObject::DontDestroyOnLoad(cover);
}

void LoadingUIControllerVorn::Update() {
  if (!CoveringNextScene()) return;
  const CanvasManager* screens = CanvasManager::Ins();
  bool screenOpen = false;
  if (screens)
    for (const auto& layer : screens->OpenedUI) screenOpen = screenOpen || !layer.empty();
  // A scene without screens has nothing to make ready; one whose screens never open is not waited for long.
  if (screenOpen || !screens) ++screenFrames;
  if (screenFrames > kCoverFrames || (!screens && screenFrames > 0) || ++coveredFrames > kMaxCoverFrames) {
    SceneObject* root = gameObject();
    while (root->parent()) root = root->parent();
    SceneObject::Destroy(root);
    loading.reset();
  }
}
