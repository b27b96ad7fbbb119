// The settings popup opened through the screen manager: every switch flips its stored setting and what it
// drives (mixer level, vibration flag), the pictures and labels follow the stored switches at every
// opening, and closing without an advert system closes it at once over an untouched home screen.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "core/AudioManager.h"
#include "core/AudioRegistration.h"
#include "platform/base/GameContext.h"
#include "platform/prefs/MemoryPrefStore.h"
#include "platform/prefs/PrefStore.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiRegistration.h"
#include "progress/DynamicDataManagerVorn.h"
#include "screens/CanvasManager.h"
#include "screens/ScreensRegistration.h"
#include "screens/UIConfigVorn.h"
#include "ui/SettingUIControllerVorn.h"
#include "ui/UIRegistration.h"

namespace {
// The step of one simulated frame. The tests advance time only through Tick, so durations are
// counted in frames: 40 ticks are about 0.67 s.
constexpr float kDt = 1.0f / 60.0f;
using Switch = SettingUIControllerVorn::Switch;

// Adds nothing to the base screen; it only gives the popup a menu to lie over, so these tests do
// not depend on the real home screen's content.
class HomeStandIn : public BaseUIMenu {};

class SettingsPopupTest : public ::testing::Test {
 protected:
  // Runs before StartGame in every test. The component types have to be registered before a
  // template names one by its string, and the store has to be in place before the managers are
  // created, so that they work on this test's memory store.
  void SetUp() override {
    RegisterUiToolkitComponents();
    RegisterScreenComponents();
    RegisterUIComponents();
    RegisterAudioComponents();
    PlayerPrefs::SetStore(&store);
    Template::ClearCache();
    CanvasManager::RegisterStandIn(UIConfigVorn::HomeMenu, [] { return std::make_unique<HomeStandIn>(); });
  }

  // The game's managers, created after the stored switches were written.
  void StartGame() {
    // The template is built in code and holds a single component, whose type string is resolved
    // through the registration done in SetUp.
    auto tpl = Template::FromJson("test/AudioManager",
                                  {{"name", "AudioManager"}, {"components", {{{"type", "AudioManager"}}}}});
    audio = tpl->Instantiate()->GetComponent<AudioManager>();
    progress = SceneObject::Create("Progress")->AddComponent<DynamicDataManagerVorn>();
    manager = SceneObject::Create("Canvas")->AddComponent<CanvasManager>();
    // Gives the new managers one frame before the first screen is opened.
    engine.Tick(kDt);
    manager->OpenUI(UIConfigVorn::HomeMenu);
  }
  // Returns null when the manager opens nothing or a screen of another type, so callers check the
  // result first. The tick means the popup is already one frame into its opening when a test looks
  // at it.
  SettingUIControllerVorn* Open() {
    auto* popup = dynamic_cast<SettingUIControllerVorn*>(manager->OpenUI(UIConfigVorn::SettingPopup));
    engine.Tick(kDt);
    return popup;
  }
  float Level(const char* parameter) const {
    // 999 lies far from the levels the tests expect (-80 and about 0), so a failed lookup also
    // fails the caller's comparison. ASSERT_TRUE cannot be used here because the function returns
    // a value.
    float db = 999;
    EXPECT_TRUE(audio->mainMixer()->GetFloat(parameter, db)) << parameter;
    return db;
  }
  // Label and picture shown for a switch, compared against the expected state.
  static void ExpectShows(SettingUIControllerVorn* popup, Switch which, bool on, const std::string& label) {
    // A failed ASSERT leaves only this helper; the calling test carries on with its next line.
    ASSERT_NE(popup->SwitchText(which), nullptr);
    ASSERT_NE(popup->SwitchButton(which), nullptr);
    EXPECT_EQ(popup->SwitchText(which)->text, label);
    auto* image = popup->SwitchButton(which)->gameObject()->GetComponent<Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite(), on ? "sprites/ui/settings/switch_on" : "sprites/ui/settings/switch_off") << label;
    // The icon beside the switch is crossed out while it is off.
    static const char* const kIcons[] = {"sound", "music", "vibrate"};
    Image* icon = popup->SwitchIcon(which);
    ASSERT_NE(icon, nullptr) << label;
    // The enum's integer value picks the name, so the array has to keep the order of Switch. Music
    // switched off, for example, expects "sprites/ui/settings/icon_music_off".
    const std::string iconName = std::string("sprites/ui/settings/icon_") + kIcons[static_cast<int>(which)];
    EXPECT_EQ(icon->sprite(), on ? iconName : iconName + "_off") << label;
  }

  // Members are destroyed in reverse order, so the engine goes first while the store and the
  // context still exist. The three pointers below it refer to components of scene objects and are
  // not deleted here; they stay null until StartGame.
  GameContext context;
  MemoryPrefStore store;
  Engine engine;
  AudioManager* audio = nullptr;
  DynamicDataManagerVorn* progress = nullptr;
  CanvasManager* manager = nullptr;
};

// The numbers are what the store holds before the start, 0 for off and 1 for on; the labels are
// what the popup has to show for them.
struct StoredCase {
  int sfx, music, vibrate;
  const char *sfxLabel, *musicLabel, *vibrateLabel;
};

class SettingsPopupStoredTest : public SettingsPopupTest, public ::testing::WithParamInterface<StoredCase> {};
}  // namespace

TEST_P(SettingsPopupStoredTest, TheFirstOpeningShowsTheStoredSwitches) {
  const StoredCase& c = GetParam();
  // A negative value leaves the key unwritten, so the default applies. The writes come before
  // StartGame because the managers are created there.
  if (c.sfx >= 0) store.SetInt("IS_SFX_ON_KEY", c.sfx);
  if (c.music >= 0) store.SetInt("IS_MUSIC_ON_KEY", c.music);
  if (c.vibrate >= 0) store.SetInt("CAN_VIBRATE", c.vibrate);
  StartGame();
  SettingUIControllerVorn* popup = Open();
  ASSERT_NE(popup, nullptr);
  EXPECT_EQ(popup->uiLayer, UILayer::Popup);
  EXPECT_TRUE(manager->IsShown(UIConfigVorn::SettingPopup));
  // The two tests differ because the defaults do: for -1, "!= 0" is true and sound counts as on,
  // while "== 1" is false and vibration counts as off.
  ExpectShows(popup, Switch::SFX, c.sfx != 0, c.sfxLabel);
  ExpectShows(popup, Switch::Music, c.music != 0, c.musicLabel);
  ExpectShows(popup, Switch::Vibrate, c.vibrate == 1, c.vibrateLabel);
}

// -1: never stored (sound on, vibration off by default).
INSTANTIATE_TEST_SUITE_P(Stored, SettingsPopupStoredTest,
                         ::testing::Values(StoredCase{-1, -1, -1, "SFX on", "Music on", "Vibrate off"},
                                           StoredCase{0, 1, 1, "SFX off", "Music on", "Vibrate on"},
                                           StoredCase{1, 0, 0, "SFX on", "Music off", "Vibrate off"}));

TEST_F(SettingsPopupTest, EachSwitchFlipsItsStoredSettingAndWhatItDrives) {
  StartGame();
  SettingUIControllerVorn* popup = Open();
  ASSERT_NE(popup, nullptr);
  // Full volume in decibels comes out just under 0.00001 rather than exactly 0, which is why the
  // checks against it allow 1e-4.
  const float fullVolume = 20.0f * std::log10(1.0f + 0.000001f);

  // Invoking the click event directly bypasses pointer and hit test, so only the switch's own
  // handling is exercised.
  popup->SwitchButton(Switch::SFX)->onClick.Invoke();
  // The fallback of -1 tells a stored 0 from a key that was never written.
  EXPECT_EQ(store.GetInt("IS_SFX_ON_KEY", -1), 0);
  EXPECT_FLOAT_EQ(Level("SfxVolumn"), -80.0f);
  EXPECT_NEAR(Level("MusicVolumn"), fullVolume, 1e-4f) << "music is a different switch";
  ExpectShows(popup, Switch::SFX, false, "SFX off");
  ExpectShows(popup, Switch::Music, true, "Music on");

  popup->SwitchButton(Switch::Music)->onClick.Invoke();
  EXPECT_EQ(store.GetInt("IS_MUSIC_ON_KEY", -1), 0);
  EXPECT_FLOAT_EQ(Level("MusicVolumn"), -80.0f);
  ExpectShows(popup, Switch::Music, false, "Music off");

  popup->SwitchButton(Switch::Vibrate)->onClick.Invoke();
  // Nothing was stored, so vibration starts off and its first press turns it on, the opposite
  // direction to the two sound switches.
  EXPECT_TRUE(progress->IsVibrateOn());
  EXPECT_EQ(store.GetInt("CAN_VIBRATE", -1), 1);
  ExpectShows(popup, Switch::Vibrate, true, "Vibrate on");

  // And back again.
  for (Switch s : {Switch::SFX, Switch::Music, Switch::Vibrate}) popup->SwitchButton(s)->onClick.Invoke();
  EXPECT_EQ(store.GetInt("IS_SFX_ON_KEY", -1), 1);
  EXPECT_EQ(store.GetInt("IS_MUSIC_ON_KEY", -1), 1);
  EXPECT_NEAR(Level("SfxVolumn"), fullVolume, 1e-4f);
  EXPECT_NEAR(Level("MusicVolumn"), fullVolume, 1e-4f);
  EXPECT_FALSE(progress->IsVibrateOn());
  EXPECT_EQ(store.GetInt("CAN_VIBRATE", -1), 0);
  ExpectShows(popup, Switch::SFX, true, "SFX on");
  ExpectShows(popup, Switch::Music, true, "Music on");
  ExpectShows(popup, Switch::Vibrate, false, "Vibrate off");
}

TEST_F(SettingsPopupTest, ReopeningIsTheSameInstanceShowingTheStoredSwitches) {
  StartGame();
  SettingUIControllerVorn* popup = Open();
  ASSERT_NE(popup, nullptr);
  popup->SwitchButton(Switch::Music)->onClick.Invoke();
  popup->CloseButton()->onClick.Invoke();
  ASSERT_FALSE(manager->IsShown(UIConfigVorn::SettingPopup));

  // The popup object outlives its closing, which is what lets the test go on using the same
  // pointer below.
  EXPECT_EQ(Open(), popup);
  ExpectShows(popup, Switch::Music, false, "Music off");

  // A switch flipped while the popup was closed is shown at the next opening.
  popup->CloseButton()->onClick.Invoke();
  // Flips the setting from on to off behind the popup's back, so the new label can only come from
  // a refresh at opening. Music is still off from the earlier press.
  audio->TurnOnOffSFX();
  Open();
  ExpectShows(popup, Switch::SFX, false, "SFX off");
  ExpectShows(popup, Switch::Music, false, "Music off");
}

TEST_F(SettingsPopupTest, ClosingWithoutAdvertsClosesAtOnceOverTheUntouchedHomeScreen) {
  StartGame();
  SettingUIControllerVorn* popup = Open();
  ASSERT_NE(popup, nullptr);
  ASSERT_NE(popup->CloseButton(), nullptr);
  popup->CloseButton()->onClick.Invoke();
  // No tick runs between the click and this check, so a close that waited even one frame would
  // fail.
  EXPECT_FALSE(manager->IsShown(UIConfigVorn::SettingPopup));
  // Being hidden is not enough: the popup must also have left the list of open screens of its
  // layer.
  EXPECT_TRUE(manager->OpenedUI[static_cast<int>(UILayer::Popup)].empty());
  EXPECT_TRUE(manager->IsShown(UIConfigVorn::HomeMenu));
  // The size is asserted first because the next line reads element 0.
  ASSERT_EQ(manager->OpenedUI[static_cast<int>(UILayer::Menu)].size(), 1u);
  EXPECT_EQ(manager->OpenedUI[static_cast<int>(UILayer::Menu)][0]->UIID, UIConfigVorn::HomeMenu);
}

TEST_F(SettingsPopupTest, EveryOpeningPopsThePanelIn) {
  StartGame();
  // The second pass shows that the scale is reset: a panel left at 1 by the first opening would
  // fail the check for less than 0.5.
  for (int opening = 0; opening < 2; ++opening) {
    SettingUIControllerVorn* popup = Open();
    ASSERT_NE(popup, nullptr);
    SceneObject* panel = popup->gameObject()->FindOrNull("Panel");
    ASSERT_NE(panel, nullptr);
    EXPECT_LT(panel->transform().localScale().x, 0.5f) << "opening " << opening;
    // With the tick inside Open, the pop-in has 41 frames, about 0.68 s, to reach full size.
    for (int i = 0; i < 40; ++i) engine.Tick(kDt);
    EXPECT_NEAR(panel->transform().localScale().x, 1.0f, 1e-4f) << "opening " << opening;
    // Closes the popup so that the next pass is a true reopening.
    popup->OnCloseClick();
  }
}
