// The full-screen curtain that hides a change of scene content: it fades in, calls back once the screen is
// fully covered (the caller swaps the content there), stays opaque a moment, fades out and calls back when
// the screen is clear. The curtain is a full-screen image on a canvas of its own, sorted above every other
// canvas (the screens included); it does not take the pointer.
#pragma once

#include <functional>

#include "core/Singleton.h"
#include "platform/base/Math.h"
#include "platform/tween/TweenRef.h"
#include "platform/ui/UiRef.h"

class Image;
class SceneObject;

class TransitionGUI7 : public Singleton<TransitionGUI7> {
 public:
  // Seconds of the fade in and of the fade out, and how long the curtain stays fully opaque.
  float timeShow = 0.35f;
  float timeWait = 0.25f;
  // The curtain's colour; only its alpha is animated.
  Color curtainColor = Color::Hex(0x1B1530, 0);
  // Sorting order of the curtain's canvas: above the screens.
  static constexpr int kSortingOrder = 1000;

  // Starts a transition; a running one is killed where it stands (its remaining callbacks never run).
  // `ready`, when given, keeps the curtain closed after its wait until it answers true: the work started
  // at `stepFinish` may then go on over frames behind it.
  void ShowTransition(std::function<void()> stepFinish = {}, std::function<void()> finish = {},
                      std::function<bool()> ready = {});

  // Whether the curtain is shown (from the start of a transition until its fade-out ends).
  bool IsCurtainActive() const;
  float CurtainAlpha() const { return curtainColor.a; }
  bool IsRunning() const { return seq.IsValid() || holding; }

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void SetCurtainActive(bool active);
  void ShowAlpha();
  void FadeOut();

  TweenRef seq;
  // Covered and waited, until `ready` answers true.
  bool holding = false;
  std::function<bool()> ready;
  std::function<void()> finished;
  UiRef<Image> curtain;
};
