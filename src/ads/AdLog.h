// An on-screen debug overlay of the advert layer: which networks are in use (one label each) and a short
// toast for every advert result, hidden 1.5 s after the last message. The labels are drawn in an overlay
// pass of their own; the state is shared by every AdLog, as the static calls of the advert code expect.
#pragma once

#include <map>
#include <string>

#include "platform/base/Math.h"
#include "platform/scene/Component.h"
#include "platform/time/Routine.h"

// One text label of the overlay.
struct AdLogLabel {
  std::string text;
  bool visible = false;
  Vec2 position;  // screen pixels, top-left of the text
};

class AdLog : public Component {
 public:
  static constexpr float TOAST_SECONDS = 1.5f;

  AdLogLabel mediation1{"", false, {12, 12}};
  AdLogLabel mediation2{"", false, {12, 40}};
  AdLogLabel statusText{"", false, {12, 68}};

  // Shows the label of the adapter at `adListIndex` (0 or 1) and ties it to `source`.
  static void ActivateAdList(const std::string& source, int adListIndex);
  // Sets the text of the label tied to `source`.
  static void ShowMedText(const std::string& source, const std::string& message);
  // Shows `msg` in the status label until 1.5 s after the last toast.
  static void DisplayToast(const std::string& msg);

  // Whether the labels are drawn: the overlay is a developer's aid, on screen only in developer runs; its
  // labels and toasts are kept up to date either way. Default: off.
  static void DrawOnScreen(bool on) { State().drawOnScreen = on; }
  static bool DrawnOnScreen() { return State().drawOnScreen; }

  // The shared state (tests, drawing).
  static bool IsInitialized() { return State().initializeDone; }
  static const AdLogLabel* Label(int index);  // 0, 1: the network labels; 2: the status label
  static const AdLogLabel* LabelFor(const std::string& source);

  void ReadFields(const Fields& fields) override;

 protected:
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  // The state every AdLog shares, one set per game context.
  struct SharedState {
    AdLogLabel* mediation1Ref = nullptr;
    AdLogLabel* mediation2Ref = nullptr;
    AdLogLabel* statusTextRef = nullptr;
    std::map<std::string, AdLogLabel*> sourceLabels;
    bool initializeDone = false;
    bool toastShowing = false;
    bool drawOnScreen = false;
    AdLog* owner = nullptr;
  };
  static SharedState& State();

  RoutineHandle hideTimer;
  int overlayPass = 0;
};
