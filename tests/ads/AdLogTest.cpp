// The advert debug overlay: one label per network in use, texts routed by source name, and the result toast
// that stays up 1.5 s after the last message.
#include <gtest/gtest.h>

#include "ads/AdLog.h"
#include "platform/base/Console.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"

namespace {

class AdLogTest : public ::testing::Test {
 protected:
  AdLogTest() {
    Console::Capture capture;
    log = SceneObject::Create("AdLog")->AddComponent<AdLog>();
    initLogged = capture.Contains("Init ADLog Done");
  }
  Engine engine;
  AdLog* log = nullptr;
  bool initLogged = false;
};

TEST_F(AdLogTest, NetworkLabelsAreTiedToTheirSources) {
  EXPECT_TRUE(initLogged);
  ASSERT_TRUE(AdLog::IsInitialized());
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(AdLog::Label(i)->visible);

  AdLog::ActivateAdList("maxapplovin", 0);
  AdLog::ActivateAdList("googleadsmanager", 1);
  AdLog::ActivateAdList("ironsource", 2);  // only two network labels exist
  EXPECT_TRUE(AdLog::Label(0)->visible);
  EXPECT_TRUE(AdLog::Label(1)->visible);
  EXPECT_EQ(AdLog::LabelFor("ironsource"), nullptr);

  AdLog::ShowMedText("googleadsmanager", "ready");
  AdLog::ShowMedText("mopub", "ignored");
  EXPECT_EQ(AdLog::Label(1)->text, "ready");
  EXPECT_EQ(AdLog::LabelFor("googleadsmanager"), AdLog::Label(1));

  AdLog::ActivateAdList("googleadsmanager", 0);  // an existing tie is kept
  EXPECT_EQ(AdLog::LabelFor("googleadsmanager"), AdLog::Label(1));
}

TEST_F(AdLogTest, ToastStaysUpOneAndAHalfSecondsAfterTheLastMessage) {
  engine.RunFrames(1);
  AdLog::DisplayToast("first");
  engine.RunFrames(60);
  AdLog::DisplayToast("second");
  engine.RunFrames(84);  // 1.4 s after the second message
  ASSERT_TRUE(AdLog::Label(2)->visible) << "the first message's hiding time was cancelled";
  EXPECT_EQ(AdLog::Label(2)->text, "second");
  engine.RunFrames(12);
  EXPECT_FALSE(AdLog::Label(2)->visible);
}

TEST_F(AdLogTest, DisabledLogIgnoresEverything) {
  log->gameObject()->SetActive(false);
  EXPECT_FALSE(AdLog::IsInitialized());
  AdLog::DisplayToast("nobody sees this");
  AdLog::ActivateAdList("maxapplovin", 0);
  EXPECT_EQ(AdLog::Label(2), nullptr);
  EXPECT_EQ(AdLog::LabelFor("maxapplovin"), nullptr);
}

}  // namespace
