// The base of every screen and popup: the drawing layer it belongs to, the name it was opened under, and
// the Init/Close pair the screen manager drives. A screen is one reused instance, so Init must reset
// everything the screen shows.
#pragma once

#include <any>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/scene/Component.h"

class Renderer;

// The numeric value indexes the manager's per-layer lists; the names name the layer containers.
enum class UILayer : int32_t { Menu = 0, Popup = 1, Top = 2 };
inline constexpr int kUILayerCount = 3;
const char* UILayerName(UILayer layer);

// Start parameters of a screen; their meaning belongs to each screen.
using UIParams = std::vector<std::any>;

// Base of interface pieces that are not screens themselves (coin bars, list items).
class BaseUIComp : public Component {};

class BaseUIMenu : public BaseUIComp {
 public:
  // Authored on the template ("UILayer": 0, 1 or 2); never changed by code.
  UILayer uiLayer = UILayer::Menu;
  // The name the manager opened this screen under; empty until its first Init has returned.
  std::string UIID;

  // Called by the manager at every opening.
  virtual void Init(const UIParams& initParams);
  // Hides the screen; overrides call this first, then clean up.
  virtual void Close();
  // Closes through the screen manager when it holds this screen open (so its stack stays right), alone when
  // no manager opened it; a screen already closed stays as it is, so a second tap on close does nothing.
  void CloseThroughManager();
  virtual void OnBackClick() {}
  // Draws a screen built in code (a stand-in), in screen pixels, at its place among the shown screens.
  // Screens built from templates are drawn by their widgets.
  virtual void DrawScreen(Renderer&) {}

  void ReadFields(const Fields& fields) override;
};
