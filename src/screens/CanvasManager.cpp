#include "screens/CanvasManager.h"

#include "ads/AdsController.h"
#include "screens/NoticePopup.h"

#include <nlohmann/json.hpp>

#include "platform/assets/AssetDatabase.h"
#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/scene/Template.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {
// Draws a code-built screen at its place in the canvas's tree: what was queued before it is drawn first
// and what it queues is drawn before anything after it, so it stacks with template screens by tree order.
class StandInDrawing : public Graphic {
 public:
  // The drawing component is no raycast target, so it does not catch the pointer itself. The
  // screen is borrowed, not owned: its own object holds it.
  explicit StandInDrawing(BaseUIMenu* owner) : screen(owner) { raycastTarget = false; }
  void DrawGraphic(const UiDrawContext& ctx) override {
    if (!ctx.renderer || !screen || screen->IsDestroyed()) return;
    ctx.renderer->Flush();
    screen->DrawScreen(*ctx.renderer);
    ctx.renderer->Flush();
  }

 private:
  BaseUIMenu* screen;
};

// Fills the parent exactly.
RectTransform* Stretched(SceneObject* node) {
  auto* rect = node->GetComponent<RectTransform>();
  if (!rect) rect = node->AddComponent<RectTransform>();
  node->transform().SetLocalScale({1, 1, 1});
  rect->Stretch();
  return rect;
}

// The stand-ins of the current game context.
struct StandInTable {
  std::map<std::string, CanvasManager::StandInFactory> factories;
};
std::map<std::string, CanvasManager::StandInFactory>& StandIns() {
  return GameContext::Current().Get<StandInTable>().factories;
}
}  // namespace

// A second registration under the same name replaces the first, but a screen already in LoadedUI
// is not rebuilt by it.
void CanvasManager::RegisterStandIn(const std::string& name, StandInFactory factory) {
  StandIns()[name] = std::move(factory);
}

void CanvasManager::ReadFields(const Fields& fields) {
  fields.Read("dontDestroyOnLoad", dontDestroyOnLoad);
  fields.Read("sortingOrder", sortingOrder);
  fields.Read("UIPath", UIPath);
}

void CanvasManager::Awake() {
  CanvasManager*& instance = Registered().instance;
  if (dontDestroyOnLoad && instance && instance != this) {
    // A later copy of a kept manager: the first one stays in charge.
    SceneObject::Destroy(gameObject());
    // Leaves before the hooks below are installed, so the press gate and the ads callback still
    // belong to the first manager.
    return;
  }
  instance = this;
  // A rewarded video asked for with none ready is told on screen, whichever screen asked.
  AdsController::State().onNoRewardedVideo = [] { NoticePopup::Tell(NoticePopup::kNoVideo); };
  if (dontDestroyOnLoad) {
    // The topmost ancestor is what gets kept across scene loads, not just the manager's own
    // object.
    SceneObject* root = gameObject();
    while (root->parent()) root = root->parent();
    SceneObject::DontDestroyOnLoad(root);
  }
  // The screens are drawn and hit-tested as one canvas, so a later layer container covers an earlier one
  // both on screen and for the pointer.
  if (!gameObject()->GetComponent<Canvas>()) gameObject()->AddComponent<Canvas>()->sortingOrder = sortingOrder;
  // The gate captures this, so OnDestroy has to take it off again.
  UiSystem::For(engine()).SetPressGate([this] { return TakesPresses(); });
  SceneObject* ui = SceneObject::Create("UI", gameObject());
  Stretched(ui);
  for (int i = 0; i < kUILayerCount; ++i) {
    SceneObject* layer = SceneObject::Create(UILayerName(static_cast<UILayer>(i)), ui);
    Stretched(layer);
    UILayerParents[static_cast<size_t>(i)] = layer;
    OpenedUI[static_cast<size_t>(i)].clear();
  }
}

void CanvasManager::OnDestroy() {
  CanvasManager*& instance = Registered().instance;
  // A rejected duplicate is not the registered instance, so its destruction leaves the hooks of
  // the manager in charge alone.
  if (instance == this) {
    instance = nullptr;
    AdsController::State().onNoRewardedVideo = nullptr;
    if (UiSystem* ui = UiSystem::Find(engine())) ui->SetPressGate(nullptr);
  }
}

void CanvasManager::ScreensChanged() { changedAt = engine().time().unscaledTime; }

// With a change at 10.0 s, a press at 10.2 s is refused and one at 10.25 s is taken. Unscaled time
// keeps the wait the same when the game is paused.
bool CanvasManager::TakesPresses() const { return engine().time().unscaledTime - changedAt >= kSettleSeconds; }

BaseUIMenu* CanvasManager::Build(const std::string& name) {
  const std::string path = UIPath + name;
  // A template's layer is known only once its screen component exists, so it is instantiated under
  // the first layer and moved to its own afterwards.
  SceneObject* menuLayer = UILayerParents[0];
  if (engine().assets().Exists(path, "json")) {
    auto tpl = Template::Load(path);
    SceneObject* obj = tpl ? tpl->Instantiate(menuLayer) : nullptr;
    BaseUIMenu* ui = obj ? obj->GetComponent<BaseUIMenu>() : nullptr;
    if (!ui) {
      Console::LogError("UI template " + path + " has no screen component on its root");
      if (obj) SceneObject::Destroy(obj);
      return nullptr;
    }
    obj->SetParent(UILayerParents[static_cast<size_t>(ui->uiLayer)], false);
    return ui;
  }
  auto it = StandIns().find(name);
  if (it == StandIns().end()) {
    Console::LogError("Cannot open UI " + name + ": no template at " + path);
    return nullptr;
  }
  std::unique_ptr<BaseUIMenu> made = it->second();
  if (!made) return nullptr;
  // Read before the move below, which leaves made empty.
  UILayer layer = made->uiLayer;
  SceneObject* obj = SceneObject::Create(name, UILayerParents[static_cast<size_t>(layer)]);
  Stretched(obj);
  auto* screen = static_cast<BaseUIMenu*>(obj->AddComponentRaw(std::move(made)));
  obj->AddComponentRaw(std::make_unique<StandInDrawing>(screen));
  return screen;
}

void CanvasManager::PlaceInLayer(BaseUIMenu* ui, int overrideChildIndex) {
  // kOnTop is a marker here and not an index: 99 means last however many children the layer has,
  // while 0 puts the screen behind all its siblings.
  if (overrideChildIndex == kOnTop) {
    ui->transform().SetAsLastSibling();
  } else {
    Console::LogDebug("OverrideIndex " + std::to_string(overrideChildIndex));
    ui->transform().SetSiblingIndex(overrideChildIndex);
  }
}

BaseUIMenu* CanvasManager::OpenUI(const std::string& name, const UIParams& initParams, int overrideChildIndex) {
  BaseUIMenu* ui = nullptr;
  if (auto it = LoadedUI.find(name); it != LoadedUI.end()) {
    ui = it->second;
    ui->gameObject()->SetActive(true);
    PlaceInLayer(ui, overrideChildIndex);
    ui->Init(initParams);
  } else {
    ui = Build(name);
    if (!ui) return nullptr;
    // Stored before Init runs, so code called from Init already finds the screen by name. A failed
    // build stores nothing, and the next opening tries again.
    LoadedUI[name] = ui;
    PlaceInLayer(ui, overrideChildIndex);
    ui->Init(initParams);
    // Set only now: a screen's very first Init still sees an empty UIID.
    ui->UIID = name;
  }
  // Listed after Init, so a screen that Init itself opens in the same layer stands before this
  // one.
  OpenedUI[static_cast<size_t>(ui->uiLayer)].push_back(ui);
  ScreensChanged();
  return ui;
}

void CanvasManager::CloseUI(BaseUIMenu* ui) {
  if (!ui) return;
  auto& list = OpenedUI[static_cast<size_t>(ui->uiLayer)];
  // Removes the earliest entry alone, so a screen listed twice is still listed once afterwards.
  // The entry goes before Close runs, and the loop ends there because erasing invalidates the
  // iterator.
  for (auto it = list.begin(); it != list.end(); ++it) {
    if (*it != ui) continue;
    list.erase(it);
    ui->Close();
    ScreensChanged();
    return;
  }
  Console::LogError("No Opened UI Name " + ui->UIID);
}

void CanvasManager::CloseUI(const std::string& name) {
  for (auto& list : OpenedUI)
    for (BaseUIMenu* ui : list)
      if (ui->UIID == name) {
        // The call erases from the very list being walked, so the loops must be left at once.
        CloseUI(ui);
        return;
      }
  Console::LogError("No Opened UI Name " + name);
}

void CanvasManager::Init(const std::string& firstOpenUI, const UIParams& initParams, const std::string& uiDataPath) {
  // Set before opening, because Build reads UIPath to find the first screen's template.
  UIPath = uiDataPath;
  OpenUI(firstOpenUI, initParams, kOnTop);
}

bool CanvasManager::IsShown(const std::string& name) const {
  // A screen that is active itself but sits under an inactive parent counts as not shown.
  auto it = LoadedUI.find(name);
  return it != LoadedUI.end() && it->second->gameObject()->activeInHierarchy();
}
