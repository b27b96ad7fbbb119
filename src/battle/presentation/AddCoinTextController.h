// The floating coin gain of a chest: a signed number next to a coin picture, both fading together.
// Authored field "coinImage": path of the coin's SpriteRenderer.
#pragma once

#include "battle/presentation/FloatingNumber.h"

class SpriteRenderer;

class AddCoinTextController : public FloatingNumber {
 public:
  SpriteRenderer* coinImage = nullptr;

  // As the power number, with the coin picture made opaque white first and faded with the text.
  void SetUp(Transform* anchor, int32_t value);

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnFade(float alpha) override;

 private:
  std::string coinPath;
};
