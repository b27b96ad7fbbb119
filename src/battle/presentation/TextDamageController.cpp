// Damage numbers at a world position.
#include "battle/presentation/TextDamageController.h"

#include <string>

#include "platform/render/TextRenderer.h"
#include "platform/scene/SceneObject.h"

void TextDamageController::SetUp(Vec3 position, int32_t value, bool isPositive) {
  transform().SetPosition(position);
  ResolveText();
  if (textRenderer) {
    Color c = isPositive ? positiveColor : negativeColor;
    // Each number starts opaque, whatever alpha the chosen colour holds.
    c.a = 1;
    textRenderer->color = c;
  }
  // The sign comes from isPositive, not from the value: 25 with false reads "-25".
  Rise(nullptr, std::string(isPositive ? "+" : "-") + std::to_string(value), true);
}
