// The loading screen of the start-up scene: a progress bar that fills in a fixed time, then the app-open
// advert is asked for and the gameplay scene loads in the background, replacing the start-up scene.
// The loading screen stays over the new scene while it is built and its first screen is made ready under
// it: its opaque cover hides them, so the renderer prepares their pictures, texts and copies without
// drawing them, a frame at a time, and the first screen is seen complete. It covers for kCoverFrames
// frames after that screen opened (the screens take no press that soon anyway), then goes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/scene/Scene.h"
#include "platform/tween/TweenRef.h"
#include "screens/BaseUIMenu.h"

class Slider;

class LoadingUIControllerVorn : public BaseUIMenu {
 public:
  // The scene loaded once the bar is full.
  static inline const std::string kNextScene = "GameplayScene";

  // The progress bar (value 0 to 1); found once from its node path.
  Slider* LoadingBarFill = nullptr;
  // Seconds the bar takes to fill.
  float timeLoad = 3;
  // Frames the next scene's first screen is drawn under the loading screen before it goes: its texts and
  // pictures are made in the first, the copies of what it draws resized in the second and, a million
  // pixels a frame, the next ones (the home screen's background alone is 3.8 million).
  static constexpr int kCoverFrames = 4;
  // The canvas order the loading screen takes over the next scene's canvases.
  static constexpr int kCoverOrder = 1 << 20;
  // Documents whose pictures the next scene shows at once: read ahead while the bar fills (when frames
  // are drawn), so that the first frame of that scene need not decode them all.
  std::vector<std::string> prefetch;

  // Nothing opens the loading screen by name, but opening it does what its start does.
  void Init(const UIParams& initParams) override;
  // Empties the bar and fills it again; the scene load starts when it is full (only once per screen).
  void StartLoading();
  // Whether the gameplay scene has been asked for.
  bool LoadStarted() const { return loadStarted; }
  // Whether the loading screen stands over the loaded scene, waiting for its first screen to be ready.
  bool CoveringNextScene() const { return loading && loading->isDone; }
  // Fields: those of every screen, "LoadingBarFill" (node path below this one), "timeLoad" and "prefetch".
  void ReadFields(const Fields& fields) override;

 protected:
  void Start() override;
  void Update() override;

 private:
  void Lookup();
  void OnBarFull();

  std::string barPath = "LoadingBarFill";
  bool looked = false;
  bool loadStarted = false;
  int screenFrames = 0;   // frames the next scene's first screen has been open under the cover
  int coveredFrames = 0;  // frames the loading screen has stood over the next scene
  static constexpr int kMaxCoverFrames = 30;
  TweenRef fillTween;
  std::shared_ptr<AsyncOperation> loading;
};
