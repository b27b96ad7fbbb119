// A one-shot effect of the battle (smoke puff, hit flash, tower-up burst, unlock sparkle): Play shows the
// object, swells it from startScale to endScale while its pictures fade out over `duration`, then hides it.
// Playing again restarts it. The pictures are the sprites and shapes of the object and its children.
#pragma once

#include <vector>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"

class BattleEffect : public Component {
 public:
  float duration = 0.5f;
  float startScale = 0.6f;
  float endScale = 1.3f;
  // Game-time by default; a real-time effect keeps its pace under a slowed time scale.
  bool realTime = false;

  void Play();
  // Plays at a world position.
  void PlayAt(Vec3 world);
  // Ends a playing effect at once: hidden, its pictures and scale as authored.
  void Stop();
  // Between Play and the end of the fade.
  bool IsPlaying() const { return playing; }

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;

 private:
  void ApplyFade(float t);
  void Hide();
  struct Picture {
    Component* drawable;
    Color original;
  };
  std::vector<Picture> pictures;
  Vec3 baseScale{1, 1, 1};
  bool collected = false;
  bool playing = false;
};

// Plays the effect when there is one (scene references may be left empty).
inline void PlayEffect(BattleEffect* effect) {
  if (effect) effect->Play();
}
