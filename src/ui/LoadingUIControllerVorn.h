// The loading screen of the start-up scene: a progress bar that fills in a fixed time, then the app-open
// advert is asked for and the gameplay scene loads in the background, replacing the start-up scene.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/tween/TweenRef.h"
#include "screens/BaseUIMenu.h"

struct AsyncOperation;
class Slider;

class LoadingUIControllerVorn : public BaseUIMenu {
 public:
  // The scene loaded once the bar is full.
  static inline const std::string kNextScene = "GameplayScene";

  // The progress bar (value 0 to 1); found once from its node path.
  Slider* LoadingBarFill = nullptr;
  // Seconds the bar takes to fill.
  float timeLoad = 3;
  // Documents whose pictures the next scene shows at once: read ahead while the bar fills (when frames
  // are drawn), so that the first frame of that scene need not decode them all.
  std::vector<std::string> prefetch;

  // Nothing opens the loading screen by name, but opening it does what its start does.
  void Init(const UIParams& initParams) override;
  // Empties the bar and fills it again; the scene load starts when it is full (only once per screen).
  void StartLoading();
  // Whether the gameplay scene has been asked for.
  bool LoadStarted() const { return loadStarted; }
  // Fields: those of every screen, "LoadingBarFill" (node path below this one), "timeLoad" and "prefetch".
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;

 private:
  void Lookup();
  void OnBarFull();

  std::string barPath = "LoadingBarFill";
  bool looked = false;
  bool loadStarted = false;
  TweenRef fillTween;
  std::shared_ptr<AsyncOperation> loading;
};
