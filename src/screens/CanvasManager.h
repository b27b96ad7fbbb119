// The screen manager: the one place that creates, shows, layers and hides screens. Screens are opened by
// name; the first opening builds the screen from its template (UIPath + name), later openings reuse the
// same instance, and every opening runs the screen's Init again. The manager's object is one UI canvas
// holding a container per layer ("UI/Menu", "UI/Popup", "UI/Top"); screens are built under their layer's
// container, so every Popup screen draws and catches the pointer above every Menu screen, and the last of a
// layer's children above the others.
#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/base/GameContext.h"
#include "platform/scene/Component.h"
#include "screens/BaseUIMenu.h"

class SceneObject;
class Renderer;

class CanvasManager : public Component {
 public:
  // The live manager, or nullptr.
  static CanvasManager* Ins() { return Registered().instance; }

  // Authored: the manager survives scene loads and rejects later duplicates.
  bool dontDestroyOnLoad = false;
  // Every screen created so far, by the name it was opened with; entries are never removed.
  std::map<std::string, BaseUIMenu*> LoadedUI;
  // Per layer, the screens registered as open in the order of their opening (a screen may stand twice).
  std::array<std::vector<BaseUIMenu*>, kUILayerCount> OpenedUI;
  // The container object of each layer.
  std::array<SceneObject*, kUILayerCount> UILayerParents{};
  // Asset folder prefix of the screen templates (assets/ui/).
  std::string UIPath = "ui/";
  // Sorting order of the canvas the manager adds to its object when it has none.
  int sortingOrder = 0;

  // The child index that draws a screen above everything in its layer.
  static constexpr int kOnTop = 99;
  // Real seconds after a screen opens or closes in which no screen takes a press: the second tap of a
  // quick double tap lands on what has just come up, and must not press it (a tape played, a screen left).
  static constexpr double kSettleSeconds = 0.25;

  // Shows the screen `name`, building it on first use; overrideChildIndex kOnTop draws it above everything in
  // its layer, any other value is its exact place among the layer's children. Answers the screen, or
  // nullptr (logged, nothing registered) when no template and no stand-in exists under that name.
  BaseUIMenu* OpenUI(const std::string& name, const UIParams& initParams = {}, int overrideChildIndex = kOnTop);
  // Closes a screen registered as open; logs "No Opened UI Name <UIID>" when it is not.
  void CloseUI(BaseUIMenu* ui);
  // Closes the first registered screen (Menu, Popup, Top) whose UIID is `name`; logs when there is none.
  void CloseUI(const std::string& name);
  // Sets UIPath and opens the first screen.
  void Init(const std::string& firstOpenUI, const UIParams& initParams, const std::string& uiDataPath);

  // Whether the screens take a press now (not within kSettleSeconds of a screen opening or closing).
  bool TakesPresses() const;
  // Notes that what lies under the finger changed now (see kSettleSeconds): opening and closing call it,
  // and so does a screen that puts one button in another's place by itself.
  void ScreensChanged();

  // Whether the screen is built and its object shown.
  bool IsShown(const std::string& name) const;

  // Screens built in code for names that have no template yet (the app's minimal screens), one table per
  // game context. A template under UIPath + name always wins over a stand-in. A stand-in's DrawScreen is
  // called at its place in the tree.
  using StandInFactory = std::function<std::unique_ptr<BaseUIMenu>()>;
  static void RegisterStandIn(const std::string& name, StandInFactory factory);

  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  BaseUIMenu* Build(const std::string& name);

  void PlaceInLayer(BaseUIMenu* ui, int overrideChildIndex);

  // Real time of the last opening or closing; far in the past before the first.
  double changedAt = -1e9;

  // The live manager of the current game context.
  struct Slot {
    CanvasManager* instance = nullptr;
  };
  static Slot& Registered() { return GameContext::Current().Get<Slot>(); }
};
