// One icon of the gameplay screen's tower strip: a tower picture in one of three states (waiting, lit,
// passed), drawn from a small or a big picture set, with a sparkle burst when it lights up. The image
// always takes the picture's own size, so the small and big sets line up on their baseline.
#pragma once

#include <string>
#include <vector>

#include "screens/BaseUIMenu.h"

class Image;
class UIParticleSystem;

class GamePlayIconControllerVorn : public BaseUIComp {
 public:
  // Picture indices of both sets.
  enum State : int { Waiting = 0, Current = 1, Passed = 2 };

  // The icon picture; the image on this node unless the template names another.
  Image* mainImage = nullptr;
  // Three picture names each, in State order.
  std::vector<std::string> smallSprites;
  std::vector<std::string> bigSprites;
  // Played when the icon lights up; may be missing.
  UIParticleSystem* activeParticle = nullptr;
  // Which set the icon shows; remembered by Active for TurnOn and Pass.
  bool isBigTower = false;

  // Chooses the set and shows its waiting picture.
  void Active(bool isBigTower);
  // Shows the lit picture of the chosen set and plays the sparkle.
  void TurnOn();
  // Shows the passed picture of the chosen set.
  void Pass();
  // The state shown since the last Active, TurnOn or Pass.
  State ShownState() const { return shown; }

  // Fields: mainImage and activeParticle (node paths below this node, "" for this node), smallSprites and
  // bigSprites (three sprite names each: waiting, current, passed), isBigTower.
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void Show(State state);
  void Lookup();

  std::string imagePath;
  std::string particlePath;
  bool particleAuthored = false;
  bool looked = false;
  State shown = Waiting;
};
