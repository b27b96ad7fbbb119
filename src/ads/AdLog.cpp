// The advert debug overlay: network labels and the result toast, drawn in an overlay pass of its own.
#include "ads/AdLog.h"

#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/base/GameContext.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"

namespace {
// Keeps a bare pointer across the wait, so the label must outlive the routine; Update passes its
// own component's statusText and runs the routine on that same component.
Routine HideAfter(AdLogLabel* label, float seconds) {
  co_await WaitForSeconds(seconds);
  label->visible = false;
}

void ReadLabel(const Fields& fields, const char* member, AdLogLabel& label) {
  const Fields l = fields.Object(member);
  l.Read("text", label.text);
  l.Read("position", label.position);
}

// Uses two layers, the box at `order` and the text at `order + 1`, which is why the overlay pass
// numbers its labels 0, 2 and 4.
void DrawLabel(Renderer& r, const AdLogLabel& label, int order) {
  if (!label.visible || label.text.empty()) return;
  TextStyle style;
  style.pixelSize = 18;
  style.outlinePx = 1;
  style.align = TextAlign::Left;
  Vec2 box = r.MeasureText(label.text, style);
  // The box reaches 4 px past the text at the sides and 2 px above and below: text of 100 x 20 at
  // (12, 12) gets a box of 108 x 24 at (8, 10).
  r.FillRect({label.position.x - 4, label.position.y - 2, box.x + 8, box.y + 4}, Color{0, 0, 0, 0.55f}, {0, order});
  r.DrawText(label.text, label.position, style, {0, order + 1}, {0, 0});
}
}  // namespace

AdLog::SharedState& AdLog::State() { return GameContext::Current().Get<SharedState>(); }

// The AdLog enabled last takes over the shared state. The old source mappings are dropped because
// they point at labels inside the previous owner.
void AdLog::OnEnable() {
  SharedState& s = State();
  s.mediation1Ref = &mediation1;
  s.mediation2Ref = &mediation2;
  s.statusTextRef = &statusText;
  s.sourceLabels.clear();
  mediation1.visible = mediation2.visible = statusText.visible = false;
  s.initializeDone = true;
  s.toastShowing = false;
  s.owner = this;
  // Without a renderer overlayPass stays 0, which OnDisable takes to mean that there is no pass to
  // remove.
  if (Renderer* r = engine().renderer())
    overlayPass = r->AddOverlayPass([this](Renderer& renderer) {
      if (!State().drawOnScreen) return;
      DrawLabel(renderer, mediation1, 0);
      DrawLabel(renderer, mediation2, 2);
      DrawLabel(renderer, statusText, 4);
    });
  Console::Log("Init ADLog Done");
}

void AdLog::OnDisable() {
  SharedState& s = State();
  if (overlayPass != 0)
    if (Renderer* r = engine().renderer()) r->RemoveOverlayPass(overlayPass);
  overlayPass = 0;
  // If another AdLog has taken over since, the shared pointers are its own and must be left alone.
  if (s.owner != this) return;
  s.owner = nullptr;
  s.mediation1Ref = s.mediation2Ref = s.statusTextRef = nullptr;
  s.sourceLabels.clear();
  s.initializeDone = false;
  s.toastShowing = false;
}

void AdLog::Update() {
  SharedState& s = State();
  // DisplayToast is static and has no component to run a routine on, so it only raises
  // toastShowing; the owner starts the hiding timer here.
  if (s.owner != this || !s.toastShowing) return;
  // Every new toast restarts the hiding time, so the last message stays up its full time.
  if (hideTimer) StopCoroutine(hideTimer);
  hideTimer = StartCoroutine(HideAfter(&statusText, TOAST_SECONDS));
  s.toastShowing = false;
}

void AdLog::ActivateAdList(const std::string& source, int adListIndex) {
  SharedState& s = State();
  if (!s.initializeDone) return;
  AdLogLabel* label = adListIndex == 0 ? s.mediation1Ref : adListIndex == 1 ? s.mediation2Ref : nullptr;
  if (!label) return;
  label->visible = true;
  s.sourceLabels.emplace(source, label);  // keeps an existing mapping
}

void AdLog::ShowMedText(const std::string& source, const std::string& message) {
  SharedState& s = State();
  if (!s.initializeDone) return;
  // Looked up with find, since operator[] would add a null label for an unknown source.
  auto it = s.sourceLabels.find(source);
  if (it != s.sourceLabels.end()) it->second->text = message;
}

void AdLog::DisplayToast(const std::string& msg) {
  SharedState& s = State();
  if (!s.initializeDone || !s.statusTextRef) return;
  s.statusTextRef->text = msg;
  s.statusTextRef->visible = true;
  s.toastShowing = true;
}

const AdLogLabel* AdLog::Label(int index) {
  switch (index) {
    case 0:
      return State().mediation1Ref;
    case 1:
      return State().mediation2Ref;
    case 2:
      return State().statusTextRef;
    default:
      return nullptr;
  }
}

const AdLogLabel* AdLog::LabelFor(const std::string& source) {
  SharedState& s = State();
  auto it = s.sourceLabels.find(source);
  return it == s.sourceLabels.end() ? nullptr : it->second;
}

void AdLog::ReadFields(const Fields& fields) {
  Component::ReadFields(fields);
  ReadLabel(fields, "mediation1", mediation1);
  ReadLabel(fields, "mediation2", mediation2);
  ReadLabel(fields, "statusText", statusText);
}
