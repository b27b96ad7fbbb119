// The screen manager and the curtain: one reused instance per screen name, the open/close registration
// rules, stand-ins only where no template exists, layer order on screen and for the pointer, and the
// curtain's two callbacks.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/render/Camera.h"
#include "platform/render/SdlRenderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/Template.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiRegistration.h"
#include "platform/ui/UiSystem.h"
#include "platform/ui/UiTemplates.h"
#include "screens/CanvasManager.h"
#include "screens/ScreensRegistration.h"
#include "screens/TransitionGUI7.h"

namespace fs = std::filesystem;

namespace {
constexpr float kDt = 1.0f / 60.0f;

// Records the UIID seen by every Init; its label names the template it was built from.
class RecordingScreen : public BaseUIMenu {
 public:
  std::vector<std::string> idsSeenAtInit;
  std::string label;
  // Records the id as it stands at the moment of the call, so the test can tell whether the
  // manager had set the name by then.
  void Init(const UIParams&) override { idsSeenAtInit.push_back(UIID); }
  // The base class reads its fields first, so the layer given in the JSON still applies next to
  // the label.
  void ReadFields(const Fields& f) override {
    BaseUIMenu::ReadFields(f);
    label = f.String("label", "");
  }
};

// Writes small screen templates into a temporary folder and makes that folder an asset root, so
// `OpenUI` goes through its normal loading path. MenuScreen and OtherMenu are on layer 0 and
// PopupScreen on layer 1, the same numbers that index `OpenedUI`.
class ScreenManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterUiToolkitComponents();
    RegisterScreenComponents();
    ComponentRegistry::Register<RecordingScreen>("RecordingScreen");
    // The seed and the test's name are part of the folder name, which keeps tests from sharing
    // files.
    dir = fs::temp_directory_path() /
          ("spirebound-ui-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
           ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::create_directories(dir / "ui");
    WriteScreen("MenuScreen", 0);
    WriteScreen("PopupScreen", 1);
    WriteScreen("OtherMenu", 0);
    engine.assets().AddRoot(dir.string());
    // Templates are cached, and other tests may have loaded different ones under these names;
    // clearing makes the manager read the files just written.
    Template::ClearCache();
    canvas = SceneObject::Create("Canvas")->AddComponent<CanvasManager>();
  }
  void TearDown() override {
    Template::ClearCache();
    std::error_code ec;
    // The overload with an error code does not throw, so a folder that cannot be removed does not
    // fail the test.
    fs::remove_all(dir, ec);
  }
  void WriteScreen(const std::string& name, int layer) {
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before a template is loaded from it.
    std::ofstream(dir / "ui" / (name + ".json"))
        << R"({"name": ")" << name << R"(", "components": [{"type": "RecordingScreen", "UILayer": )" << layer
        << R"(, "label": ")" << name << R"("}]})";
  }
  // Null when nothing was opened, and also when the opened screen is of another type.
  RecordingScreen* Open(const std::string& name) { return dynamic_cast<RecordingScreen*>(canvas->OpenUI(name)); }

  GameContext context;
  Engine engine;
  fs::path dir;
  CanvasManager* canvas = nullptr;
};
}  // namespace

TEST_F(ScreenManagerTest, ReopeningReusesTheInstanceAndEachCloseRemovesOneRegistration) {
  RecordingScreen* first = Open("MenuScreen");
  RecordingScreen* second = Open("MenuScreen");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first, second);
  // The very first Init runs before the name is set; later ones see it.
  EXPECT_EQ(first->idsSeenAtInit, (std::vector<std::string>{"", "MenuScreen"}));
  // Two openings leave two registrations but one loaded instance, so it takes two closes to
  // balance them.
  EXPECT_EQ(canvas->OpenedUI[0].size(), 2u);
  EXPECT_EQ(canvas->LoadedUI.size(), 1u);

  Console::Capture log;
  // The first close already hides the screen, although one registration remains; showing does not
  // depend on the count.
  canvas->CloseUI("MenuScreen");
  EXPECT_FALSE(first->gameObject()->activeSelf());
  EXPECT_EQ(canvas->OpenedUI[0].size(), 1u);
  canvas->CloseUI("MenuScreen");
  EXPECT_EQ(canvas->OpenedUI[0].size(), 0u);
  EXPECT_FALSE(log.Contains(LogLevel::Error, "No Opened UI Name"));
  // Two opens are used up by two closes, so the third finds no registration and must report it.
  canvas->CloseUI("MenuScreen");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No Opened UI Name MenuScreen"));
}

TEST_F(ScreenManagerTest, AScreenThatHidItselfIsStillClosedByNameWithoutAnError) {
  RecordingScreen* screen = Open("PopupScreen");
  ASSERT_NE(screen, nullptr);
  // The screen hides itself without telling the manager, so its registration stays behind. The
  // close by name must accept a screen that is already inactive and remove that entry.
  screen->Close();
  Console::Capture log;
  canvas->CloseUI("PopupScreen");
  EXPECT_FALSE(log.Contains(LogLevel::Error, "No Opened UI Name"));
  EXPECT_FALSE(screen->gameObject()->activeSelf());
  EXPECT_TRUE(canvas->OpenedUI[1].empty());
  canvas->CloseUI("NeverOpened");
  EXPECT_TRUE(log.Contains(LogLevel::Error, "No Opened UI Name NeverOpened"));
}

TEST_F(ScreenManagerTest, AScreenWithoutTemplateOpensNothingUnlessAStandInExists) {
  Console::Capture log;
  EXPECT_EQ(canvas->OpenUI("NoSuchScreen"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "NoSuchScreen"));
  // A failed opening must leave neither a loaded entry nor a registration, or a later close would
  // find a screen that does not exist.
  EXPECT_TRUE(canvas->LoadedUI.empty());
  for (const auto& layer : canvas->OpenedUI) EXPECT_TRUE(layer.empty());

  int made = 0;
  CanvasManager::RegisterStandIn("NoSuchScreen", [&made] {
    ++made;
    return std::make_unique<RecordingScreen>();
  });
  // A template under the same name always wins over the stand-in.
  CanvasManager::RegisterStandIn("MenuScreen", [&made] {
    ++made;
    return std::make_unique<RecordingScreen>();
  });
  BaseUIMenu* standIn = canvas->OpenUI("NoSuchScreen");
  ASSERT_NE(standIn, nullptr);
  EXPECT_EQ(standIn->UIID, "NoSuchScreen");
  EXPECT_EQ(canvas->OpenedUI[0].size(), 1u);
  RecordingScreen* fromTemplate = Open("MenuScreen");
  ASSERT_NE(fromTemplate, nullptr);
  EXPECT_EQ(fromTemplate->label, "MenuScreen");
  EXPECT_EQ(made, 1);
}

// Each screen covers the middle of the screen in its own colour; the colour seen there and the screen the
// pointer finds there must be the same one.
class LayerOrderTest : public ScreenManagerTest {
 protected:
  void SetUp() override {
    // The base set-up runs first because it creates the folder that `WriteColoured` writes to.
    ScreenManagerTest::SetUp();
    WriteColoured("RedMenu", 0, "#FF0000");
    WriteColoured("GreenMenu", 0, "#00FF00");
    WriteColoured("BluePopup", 1, "#0000FF");
    WriteColoured("WhiteTop", 2, "#FFFFFF");
    auto r = SdlRenderer::Create(true, 540, 960);
    ASSERT_NE(r, nullptr);
    // The engine takes ownership in the next line; this plain pointer is kept for reading pixels
    // and is valid as long as the engine holds the renderer.
    renderer = r.get();
    engine.SetRenderer(std::move(r));
  }
  // The root fills the canvas and draws nothing itself. Its child is a 300 by 300 image in the
  // middle, which gives both the colour to read and something for the pointer to hit.
  void WriteColoured(const std::string& name, int layer, const std::string& colour) {
    std::ofstream(dir / "ui" / (name + ".json"))
        << R"({"name": ")" << name << R"(", "components": [{"type": "RectTransform", "anchorMin": [0, 0],)"
        << R"( "anchorMax": [1, 1], "sizeDelta": [0, 0]}, {"type": "RecordingScreen", "UILayer": )" << layer
        << R"(, "label": ")" << name << R"("}], "children": [{"name": "Fill", "components": [)"
        << R"({"type": "RectTransform", "sizeDelta": [300, 300]}, {"type": "Image", "color": ")" << colour
        << R"("}]}]})";
  }
  // The colour drawn at the centre and the screen the pointer hits there.
  std::pair<Color, std::string> Centre() {
    // Pixels are read from the last drawn frame, so a draw has to be requested and a tick run
    // after each change of screens.
    engine.RequestDraw();
    engine.Tick(kDt);
    Color c = renderer->ReadPixel(270, 480);
    std::string hit;
    if (UiSystem* ui = UiSystem::Find(engine))
      for (SceneObject* o = ui->Raycast({270, 480}).node; o; o = o->parent())
        if (auto* screen = o->GetComponent<RecordingScreen>()) {
          hit = screen->label;
          break;
        }
    return {c, hit};
  }
  static Color Hex(uint32_t rgb) { return Color::Hex(rgb); }
  SdlRenderer* renderer = nullptr;
};

// Compares with a tolerance of 0.02, about 5 steps of 255, to allow for rounding in drawing and
// reading back. Alpha is ignored.
static bool Near(Color a, Color b) {
  return std::fabs(a.r - b.r) < 0.02f && std::fabs(a.g - b.g) < 0.02f && std::fabs(a.b - b.b) < 0.02f;
}

TEST_F(LayerOrderTest, LaterLayersCoverEarlierOnesAndTheLastOpenedOfALayerIsOnTop) {
  struct Step {
    const char* what;
    std::function<void(CanvasManager&)> act;
    uint32_t colour;
    const char* hit;
  };
  // The steps share one canvas and build on each other, so their order matters. Bottom to top, the
  // menus go from Red, Green to Green, Red when Red is reopened, and back to Red, Green when it is
  // placed at 0.
  const Step steps[] = {
      {"a popup opened before two menus stays above them",
       [](CanvasManager& m) {
         m.OpenUI("BluePopup");
         m.OpenUI("RedMenu");
         m.OpenUI("GreenMenu");
       },
       0x0000FF, "BluePopup"},
      {"closing the popup shows the menu opened last", [](CanvasManager& m) { m.CloseUI("BluePopup"); }, 0x00FF00,
       "GreenMenu"},
      {"reopening a menu brings it to the top of its layer", [](CanvasManager& m) { m.OpenUI("RedMenu"); }, 0xFF0000,
       "RedMenu"},
      {"an explicit place puts it back under the other menu", [](CanvasManager& m) { m.OpenUI("RedMenu", {}, 0); },
       0x00FF00, "GreenMenu"},
      {"the top layer covers everything", [](CanvasManager& m) { m.OpenUI("WhiteTop"); }, 0xFFFFFF, "WhiteTop"},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    step.act(*canvas);
    auto [colour, hit] = Centre();
    EXPECT_TRUE(Near(colour, Hex(step.colour)));
    EXPECT_EQ(hit, step.hit);
  }
}

TEST_F(LayerOrderTest, ScreensBuiltInCodeStackWithTemplateScreensByLayer) {
  class Yellow : public BaseUIMenu {
   public:
    // There is no JSON to supply the layer here, so it is set when the object is built, before the
    // manager places the screen.
    explicit Yellow(UILayer layer) { uiLayer = layer; }
    // The rectangle runs from 170 to 370 and from 380 to 580, so it covers the pixel at 270, 480
    // that `Centre` reads.
    void DrawScreen(Renderer& r) override { r.FillRect({170, 380, 200, 200}, Color::Hex(0xFFFF00), {900, 0}); }
  };
  CanvasManager::RegisterStandIn("CodeMenu", [] { return std::make_unique<Yellow>(UILayer::Menu); });
  CanvasManager::RegisterStandIn("CodePopup", [] { return std::make_unique<Yellow>(UILayer::Popup); });

  canvas->OpenUI("BluePopup");
  canvas->OpenUI("CodeMenu");  // opened last, yet in the layer below
  EXPECT_TRUE(Near(Centre().first, Hex(0x0000FF)));

  // With the blue popup gone, the red menu lies over the code-built menu and the code-built popup
  // over both, which puts a yellow screen on top of one that can take the pointer.
  canvas->CloseUI("BluePopup");
  canvas->OpenUI("RedMenu");
  canvas->OpenUI("CodePopup");
  auto [colour, hit] = Centre();
  EXPECT_TRUE(Near(colour, Hex(0xFFFF00)));
  // A code-built screen draws but does not take the pointer from the screens beneath it.
  EXPECT_EQ(hit, "RedMenu");
}

// ---- the curtain ---------------------------------------------------------------------------------------

class CurtainTest : public ::testing::Test {
 protected:
  void SetUp() override {
    curtain = SceneObject::Create("Transition")->AddComponent<TransitionGUI7>();
    // Half a second to cover, 0.2 seconds held and half a second to clear: the callbacks are due
    // at 0.5 and 1.2.
    curtain->timeShow = 0.5f;
    curtain->timeWait = 0.2f;
  }
  // Runs frames until game time reaches `t`.
  void RunTo(double t) {
    while (engine.time().time + 1e-9 < t) engine.Tick(kDt);
  }
  GameContext context;
  Engine engine;
  TransitionGUI7* curtain = nullptr;
};

TEST_F(CurtainTest, CoversThenCallsBackThenClearsThenCallsBackAgain) {
  // -1 means that the callback has not come yet, which is why the checks below test for a value
  // under 0.
  double coveredAt = -1, clearedAt = -1;
  float alphaAtCover = -1;
  // The opacity is noted inside the callback, because the content is changed at that moment and
  // the screen must be fully covered by then.
  curtain->ShowTransition([&] { coveredAt = engine.time().time, alphaAtCover = curtain->CurtainAlpha(); },
                          [&] { clearedAt = engine.time().time; });
  EXPECT_TRUE(curtain->IsCurtainActive());
  EXPECT_FLOAT_EQ(curtain->CurtainAlpha(), 0);
  RunTo(0.45);
  EXPECT_LT(coveredAt, 0);
  RunTo(0.55);
  EXPECT_NEAR(coveredAt, 0.5, 0.02);
  EXPECT_FLOAT_EQ(alphaAtCover, 1);
  RunTo(0.68);
  EXPECT_FLOAT_EQ(curtain->CurtainAlpha(), 1);  // held opaque while the content changes
  // Clearing began at 0.7, so at 1.15 the curtain is nearly gone but still there, and the second
  // callback must not have come.
  RunTo(1.15);
  EXPECT_LT(clearedAt, 0);
  EXPECT_GT(curtain->CurtainAlpha(), 0);
  RunTo(1.25);
  EXPECT_NEAR(clearedAt, 1.2, 0.02);
  EXPECT_FALSE(curtain->IsCurtainActive());
}

TEST_F(CurtainTest, ASecondTransitionCancelsTheFirstOnesCallbacks) {
  int firstCovered = 0, firstCleared = 0, secondCovered = 0, secondCleared = 0;
  curtain->ShowTransition([&] { ++firstCovered; }, [&] { ++firstCleared; });
  // Interrupted at 0.3, before the first transition has covered the screen, so neither of its
  // callbacks has run.
  RunTo(0.3);
  curtain->ShowTransition([&] { ++secondCovered; }, [&] { ++secondCleared; });
  EXPECT_FLOAT_EQ(curtain->CurtainAlpha(), 0);  // the new one starts from a clear screen
  // The first transition would have called back at 0.5 and 1.2, the second does at about 0.8 and
  // 1.5. By 2.0 all four moments have passed, so a callback left over from the first would show.
  RunTo(2.0);
  EXPECT_EQ(firstCovered, 0);
  EXPECT_EQ(firstCleared, 0);
  EXPECT_EQ(secondCovered, 1);
  EXPECT_EQ(secondCleared, 1);
}

TEST_F(CurtainTest, TheCurtainIsDrawnOverTheWholeScreenAndEveryScreenCanvas) {
  auto r = SdlRenderer::Create(true, 540, 960);
  ASSERT_NE(r, nullptr);
  // The pointer is taken before ownership moves to the engine.
  Renderer* renderer = r.get();
  engine.SetRenderer(std::move(r));
  SceneObject* cam = SceneObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->AddComponent<Camera>()->backgroundColor = Color::Hex(0x202020);
  // A screen canvas sorted high still lies under the curtain.
  SceneObject* screen = UiTemplates::CreateCanvas("Screen", 500);
  SceneObject* fill = SceneObject::Create("Fill", screen);
  fill->AddComponent<RectTransform>()->Stretch();
  fill->AddComponent<Image>()->color = Color::Hex(0x40A040);
  // The colour is given with no opacity; the transition supplies the opacity while it runs.
  curtain->curtainColor = Color::Hex(0x101020, 0);
  auto frame = [&] {
    engine.RequestDraw();
    engine.Tick(kDt);
  };
  frame();
  // The screen's own colour, taken as the reference for the check after the curtain has cleared.
  Color before = renderer->ReadPixel(270, 480);
  curtain->ShowTransition();
  // Within the hold, which lasts from about 0.52 to 0.72 because one frame ran before the start.
  // The extra frame drawn next still falls inside it.
  RunTo(0.6);
  frame();
  // Two opposite corners and the centre: a curtain of the wrong size or position would miss at
  // least one of them.
  for (Vec2 p : {Vec2{2, 2}, Vec2{270, 480}, Vec2{537, 957}}) {
    Color c = renderer->ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
    EXPECT_NEAR(c.r, 0x10 / 255.0f, 0.02f);
    EXPECT_NEAR(c.g, 0x10 / 255.0f, 0.02f);
    EXPECT_NEAR(c.b, 0x20 / 255.0f, 0.02f);
  }
  RunTo(2.0);
  frame();
  Color after = renderer->ReadPixel(270, 480);
  EXPECT_NEAR(after.g, before.g, 0.02f);
  // The screen's green is 0xA0, about 0.63, while the curtain's is about 0.06. This rules out that
  // both readings matched because the screen was covered or missing each time.
  EXPECT_GT(after.g, 0.5f);
}
