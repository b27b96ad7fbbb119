// The engine's UI: canvas bookkeeping, the overlay pass, the hit test and the delivery of pointer and
// keyboard input to controls.
#include "platform/ui/UiSystem.h"

#include <algorithm>
#include <memory>
#include <unordered_map>

#include "platform/input/InputState.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"

namespace {

std::unordered_map<const Engine*, std::unique_ptr<UiSystem>>& Systems() {
  static std::unordered_map<const Engine*, std::unique_ptr<UiSystem>> systems;
  return systems;
}

// The deepest node of the subtree under `node` (last drawn first) that catches the point, canvas units.
bool HitTree(SceneObject* node, const UiNodeLayout& layout, Vec2 point, UiHit& hit) {
  Graphic* graphic = nullptr;
  bool anyGraphic = false, control = false;
  for (const auto& c : node->Components()) {
    if (c->IsDestroyed() || !c->enabled()) continue;
    if (auto* g = dynamic_cast<CanvasGroup*>(c.get()); g && !g->blocksRaycasts) return false;
    if (dynamic_cast<RectMask2D*>(c.get()) && !UiLayout::Contains(layout.toCanvas, layout.rect, point)) return false;
    if (auto* g = dynamic_cast<Graphic*>(c.get())) {
      anyGraphic = true;
      if (g->raycastTarget && !graphic) graphic = g;
    }
    if (dynamic_cast<Selectable*>(c.get())) control = true;
  }
  // A control with no widget of its own catches the pointer on its rectangle; one with widgets leaves it
  // to them, so a button whose image is no raycast target lets the pointer through.
  if (anyGraphic) control = false;
  const auto& children = node->Children();
  for (size_t i = children.size(); i-- > 0;) {
    SceneObject* child = children[i].get();
    if (child->activeInHierarchy() && HitTree(child, UiLayout::Child(*child, layout), point, hit)) return true;
  }
  if ((graphic || control) && UiLayout::Contains(layout.toCanvas, layout.rect, point)) {
    hit.node = node;
    hit.graphic = graphic;
    return true;
  }
  return false;
}

// Sibling-index path of an object from its scene's roots, the keep-alive scene after the active one.
int ScenePath(const SceneObject* o, int (&path)[64]) {
  int n = 0;
  int rev[64];
  const SceneObject* top = o;
  for (; top && n < 63; top = top->parent()) {
    if (!top->parent()) break;
    rev[n++] = top->GetSiblingIndex();
  }
  int rootIndex = 0;
  if (top) {
    Engine* e = top->engine();
    const auto& active = e->activeScene().Roots();
    const auto& keep = e->keepAliveScene().Roots();
    for (size_t i = 0; i < active.size(); ++i)
      if (active[i].get() == top) rootIndex = static_cast<int>(i);
    for (size_t i = 0; i < keep.size(); ++i)
      if (keep[i].get() == top) rootIndex = static_cast<int>(active.size() + i);
  }
  int m = 0;
  path[m++] = rootIndex;
  while (n > 0) path[m++] = rev[--n];
  return m;
}

bool SceneOrderLess(const Canvas* a, const Canvas* b) {
  int pa[64], pb[64];
  int na = ScenePath(a->gameObject(), pa), nb = ScenePath(b->gameObject(), pb);
  return std::lexicographical_compare(pa, pa + na, pb, pb + nb);
}

}  // namespace

UiSystem* UiSystem::Find(const Engine& engine) {
  auto it = Systems().find(&engine);
  return it == Systems().end() ? nullptr : it->second.get();
}

UiSystem& UiSystem::For(Engine& engine) {
  auto& slot = Systems()[&engine];
  if (!slot) slot = std::make_unique<UiSystem>(engine);
  return *slot;
}

UiSystem::UiSystem(Engine& e) : engine(e) {
  frameStartId = engine.onFrameStart().Add([this] { ProcessInput(); });
  engine.input().SetPointerOverUIQuery([this](Vec2 screen) { return IsPointerOverUI(screen); });
  EnsurePass();
}

UiSystem::~UiSystem() {
  engine.onFrameStart().Remove(frameStartId);
  engine.input().SetPointerOverUIQuery(nullptr);
  if (Renderer* r = engine.renderer(); r && passId && r->Serial() == passSerial) r->RemoveOverlayPass(passId);
}

void UiSystem::AddCanvas(Canvas* canvas) {
  if (std::find(canvases.begin(), canvases.end(), canvas) == canvases.end()) canvases.push_back(canvas);
  dying = false;
}

void UiSystem::RemoveCanvas(Canvas* canvas) {
  std::erase(canvases, canvas);
  std::erase(ordered, canvas);
  if (!canvases.empty()) return;
  // The last canvas is gone: so is the UI (this object included), until a canvas wakes again. While input
  // is being handled the end waits for the handling to finish; a canvas waking meanwhile cancels it.
  if (processing > 0) {
    dying = true;
    return;
  }
  Systems().erase(&engine);
}

void UiSystem::EnsurePass() {
  Renderer* r = engine.renderer();
  if (!r || (passId && passSerial == r->Serial())) return;
  passId = r->AddOverlayPass([this](Renderer& renderer) { Draw(renderer); });
  passSerial = r->Serial();
}

const std::vector<Canvas*>& UiSystem::CanvasesInDrawOrder() {
  ordered.clear();
  for (Canvas* c : canvases)
    if (c->isActiveAndEnabled() && c->IsRootCanvas()) ordered.push_back(c);
  std::stable_sort(ordered.begin(), ordered.end(), [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return SceneOrderLess(a, b);
  });
  return ordered;
}

void UiSystem::Draw(Renderer& renderer) {
  for (Canvas* c : CanvasesInDrawOrder())
    if (!c->drawnByOwner) c->Draw(renderer);
}

UiHit UiSystem::Raycast(Vec2 screen) {
  UiHit hit;
  const std::vector<Canvas*>& order = CanvasesInDrawOrder();
  for (size_t i = order.size(); i-- > 0;) {
    Canvas* canvas = order[i];
    UiNodeLayout root;
    Vec2 size = canvas->Size();
    root.rect = {0, 0, size.x, size.y};
    if (!HitTree(canvas->gameObject(), root, canvas->ScreenToCanvas(screen), hit)) continue;
    hit.canvas = canvas;
    // The control that handles the hit is the nearest one at or above the node, within the canvas.
    for (SceneObject* o = hit.node; o && !hit.handler; o = o->parent()) {
      for (const auto& c : o->Components()) {
        auto* s = dynamic_cast<Selectable*>(c.get());
        if (s && s->isActiveAndEnabled()) {
          hit.handler = s;
          break;
        }
      }
      if (o == canvas->gameObject()) break;
    }
    return hit;
  }
  return hit;
}

void UiSystem::SetSelected(Selectable* control) {
  Selectable* old = selected.Get();
  if (old == control) return;
  selected.Set(control);  // before the callbacks, which may ask who holds focus
  if (old) old->OnDeselect();
  if (control) control->OnSelect();
}

void UiSystem::ProcessInput() {
  EnsurePass();
  ++processing;
  InputState& in = engine.input();
  Vec2 pos = in.PointerPosition();
  UiHit hit = Raycast(pos);
  Selectable* over = hit.handler;

  if (Selectable* was = hovered.Get(); was != over) {
    if (was) was->pointerInside = false;
  }
  hovered.Set(over);
  if (over) over->pointerInside = true;

  PointerEventData data{pos, pressPosition, in.PointerDelta()};
  if (in.PointerDown()) {
    pressPosition = data.pressPosition = pos;
    if (Selectable* s = selected.Get(); s && s != over) SetSelected(nullptr);
    if (over && over->IsInteractable() && over->TakesFocus()) SetSelected(over);
    if (Selectable* old = pressed.Get()) old->pointerDown = false;
    pressed.Set(over);
    if (over) {
      over->pointerDown = true;
      over->OnPointerDown(data);
    }
  }
  Selectable* held = pressed.Get();
  if (held && !held->isActiveAndEnabled()) {
    held->pointerDown = false;
    pressed.Reset();
    held = nullptr;
  }
  if (held && in.PointerHeld() && !in.PointerDown() && (data.delta.x != 0 || data.delta.y != 0)) held->OnDrag(data);
  if (in.PointerUp()) {
    pressed.Reset();
    if (held) {
      held->pointerDown = false;
      held->OnPointerUp(data);
      if (over == held && held->isActiveAndEnabled()) held->OnPointerClick(data);
    }
  }

  if (Selectable* s = selected.Get()) {
    if (!s->isActiveAndEnabled() || !s->IsInteractable() || !s->OnKeyboard(in)) SetSelected(nullptr);
  }

  if (--processing == 0 && dying) Systems().erase(&engine);  // deletes this: nothing may follow
}
