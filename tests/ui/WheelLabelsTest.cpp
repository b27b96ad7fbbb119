// The two prize wheels (the win screen's multiplier wheel and the lucky spin) read at rest: wherever the
// wheel stops, every sector's label reads upright, and it still stands in its own sector.
#include <cmath>
#include <string>
#include <vector>

#include "ScreensWorld.h"
#include "platform/ui/Text.h"
#include "rewards/LuckySpinAnimControllerVorn.h"

namespace {

class WheelLabelsTest : public screenstest::ScreensWorld, public ::testing::WithParamInterface<std::string> {};

TEST_P(WheelLabelsTest, EveryLabelReadsUprightAtEveryRestPosition) {
  StartGame();
  BaseUIMenu* screen = Manager()->OpenUI(GetParam());
  ASSERT_NE(screen, nullptr);
  Frames(40);
  std::vector<LuckySpinAnimControllerVorn*> anims;
  screen->gameObject()->GetComponentsInChildren(anims);
  ASSERT_EQ(anims.size(), 1u);
  LuckySpinAnimControllerVorn* anim = anims.front();
  ASSERT_NE(anim->Spiner, nullptr);
  std::vector<Text*> labels;
  anim->Spiner->GetComponentsInChildren(labels, true);
  ASSERT_EQ(labels.size(), static_cast<size_t>(anim->itemcount));
  // Only where the wheel stops matters here, not how long it takes to get there.
  anim->spinTime = 0.3f;
  anim->spinTime2 = 0.2f;

  const Vec3 centre = anim->Spiner->transform().position();
  for (int32_t rest : {0, 1, 2, 3, 4, 5, 6, 7, 4, 0}) {
    bool stopped = false;
    anim->PlaySpinAnim(rest, [&] { stopped = true; });
    ASSERT_TRUE(RunUntil([&] { return stopped; }, 3));
    Frames(1);
    const float wheel = anim->Spiner->transform().rotationZ();
    for (size_t i = 0; i < labels.size(); ++i) {
      // A sector showing a picture instead (the lucky spin's next skin) hides its label.
      if (!labels[i]->gameObject()->activeInHierarchy()) continue;
      const Transform& label = labels[i]->transform();
      const float tilt = std::remainder(label.rotationZ(), 360.0f);
      EXPECT_LE(std::fabs(tilt), 90.0f) << "label " << i << " (\"" << labels[i]->text << "\") at rest on sector "
                                        << rest;
      // It turned with the wheel: it stands in the direction of its own sector from the wheel's centre.
      const Vec3 at = label.position() - centre;
      const float direction = std::atan2(-at.x, at.y) * 180.0f / 3.14159265f;
      const float sector = wheel + 45.0f * static_cast<float>(i);
      EXPECT_LT(std::fabs(std::remainder(direction - sector, 360.0f)), 22.5f)
          << "label " << i << " left its sector at rest on sector " << rest;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Wheels, WheelLabelsTest, ::testing::Values(UIConfigVorn::WinPopup, UIConfigVorn::SpinPopup),
                         [](const auto& info) { return info.param == UIConfigVorn::WinPopup ? "Win" : "LuckySpin"; });

}  // namespace
