// A screen that may pop in when it opens: the optional pop-in component named on its template runs at
// every opening.
#pragma once

#include <string>

#include "screens/BaseUIMenu.h"

class ScaleUpAnimationController;

class BaseUIControllerVorn : public BaseUIMenu {
 public:
  // The pop-in played by Init, or nullptr (no pop-in).
  ScaleUpAnimationController* scaleAnimation() const;
  void SetScaleAnimation(ScaleUpAnimationController* animation);

  void Init(const UIParams& initParams) override;
  // Fields: those of every screen, and "scaleAnimation": the node path (below this one, "" for this one)
  // of the object carrying the pop-in.
  void ReadFields(const Fields& fields) override;

 private:
  std::string scaleAnimationPath;
  bool scaleAnimationAuthored = false;
  mutable ScaleUpAnimationController* scaleAnimationCache = nullptr;
  mutable bool looked = false;
};
