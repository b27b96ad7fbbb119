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
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"

namespace {

std::unordered_map<const Engine*, std::unique_ptr<UiSystem>>& Systems() {
  static std::unordered_map<const Engine*, std::unique_ptr<UiSystem>> systems;
  return systems;
}

// The deepest node of the subtree under `node` (last drawn first) that catches the point, canvas units;
// `parent` is the parent's layout, or for the canvas node its own.
bool HitTree(SceneObject* node, const UiNodeLayout& parent, bool isRoot, Vec2 point, UiHit& hit) {
  const RectTransform* rect = nullptr;
  Graphic* graphic = nullptr;
  bool anyGraphic = false, control = false, mask = false;
  for (const auto& c : node->Components()) {
    auto* u = dynamic_cast<UiComponent*>(c.get());
    if (!u || u->IsDestroyed()) continue;
    uint8_t kind = u->uiKind();
    if (kind == UiComponent::kRect) rect = static_cast<RectTransform*>(u);
    if (!u->enabled()) continue;
    if (kind == UiComponent::kGroup && !static_cast<CanvasGroup*>(u)->blocksRaycasts) return false;
    if (kind == UiComponent::kMask) mask = true;
    if (kind == UiComponent::kGraphic) {
      anyGraphic = true;
      if (!graphic && static_cast<Graphic*>(u)->raycastTarget) graphic = static_cast<Graphic*>(u);
    }
    if (kind == UiComponent::kControl || kind == UiComponent::kScroll) control = true;
  }
  UiNodeLayout layout = isRoot ? parent : UiLayout::Child(*node, parent, rect);
  if (mask && !UiLayout::Contains(layout.toCanvas, layout.rect, point)) return false;
  const auto& children = node->Children();
  for (size_t i = children.size(); i-- > 0;) {
    SceneObject* child = children[i].get();
    if (child->activeInHierarchy() && HitTree(child, layout, false, point, hit)) return true;
  }
  // A control with no widget of its own catches the pointer on its rectangle; one with widgets leaves it
  // to them, so a button whose image is no raycast target lets the pointer through.
  if ((graphic || (control && !anyGraphic)) && UiLayout::Contains(layout.toCanvas, layout.rect, point)) {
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

// The scroll view a press may turn into a drag of: the nearest above the hit node, unless the control
// pressed on the way follows drags itself.
ScrollRect* DragTargetFor(const UiHit& hit, const Selectable* pressed) {
  for (SceneObject* o = hit.node; o; o = o->parent()) {
    for (const auto& c : o->Components()) {
      if (c.get() == pressed && pressed->HandlesDrag()) return nullptr;
      if (auto* s = dynamic_cast<ScrollRect*>(c.get()); s && s->isActiveAndEnabled()) return s;
    }
    if (hit.canvas && o == hit.canvas->gameObject()) break;
  }
  return nullptr;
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
  // Insertion sort: a handful of canvases, nearly always in order already, and no allocation per frame.
  auto less = [](const Canvas* a, const Canvas* b) {
    if (a->sortingOrder != b->sortingOrder) return a->sortingOrder < b->sortingOrder;
    return SceneOrderLess(a, b);
  };
  for (size_t i = 1; i < ordered.size(); ++i)
    for (size_t j = i; j > 0 && less(ordered[j], ordered[j - 1]); --j) std::swap(ordered[j], ordered[j - 1]);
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
    if (!HitTree(canvas->gameObject(), root, true, canvas->ScreenToCanvas(screen), hit)) continue;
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

void UiSystem::CancelPointer() {
  if (Selectable* held = pressed.Get()) {
    held->pointerDown = false;
    held->OnPointerUp(PointerEventData{engine.input().PointerPosition(), pressPosition, {}});
  }
  pressed.Reset();
  if (Selectable* h = hovered.Get()) h->pointerInside = false;
  hovered.Reset();
  if (ScrollRect* s = dragTarget.Get(); s && dragging) s->OnEndDrag(PointerEventData{});
  dragTarget.Reset();
  dragging = false;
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
  if (in.PointerBlocked()) {
    // A layer over everything (an advert) has the pointer: a press under way is let go without a click.
    CancelPointer();
    if (--processing == 0 && dying) Systems().erase(&engine);  // deletes this: nothing may follow
    return;
  }
  Vec2 pos = in.PointerPosition();
  // A pointer at rest and not pressed has nothing to deliver: the hit test waits for it to do something.
  Vec2 delta = in.PointerDelta();
  bool active = in.PointerDown() || in.PointerUp() || in.PointerHeld() || delta.x != 0 || delta.y != 0;
  UiHit hit = active ? Raycast(pos) : UiHit{};
  Selectable* over = active ? hit.handler : hovered.Get();

  if (Selectable* was = hovered.Get(); was != over) {
    if (was) was->pointerInside = false;
  }
  hovered.Set(over);
  if (over) over->pointerInside = true;

  PointerEventData data{pos, pressPosition, in.PointerDelta()};
  if (in.PointerDown()) {
    // A press the screens may not take yet still lies over them (nothing under them sees it either).
    if (over && pressGate && !pressGate()) over = nullptr;
    pressPosition = data.pressPosition = pos;
    if (Selectable* s = selected.Get(); s && s != over) SetSelected(nullptr);
    if (over && over->IsInteractable() && over->TakesFocus()) SetSelected(over);
    if (Selectable* old = pressed.Get()) old->pointerDown = false;
    pressed.Set(over);
    dragTarget.Set(DragTargetFor(hit, over));
    dragging = false;
    if (ScrollRect* s = dragTarget.Get()) s->StopMovement();  // a finger on a gliding list stops it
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
  ScrollRect* scroll = dragTarget.Get();
  if (scroll && !scroll->isActiveAndEnabled()) {
    dragTarget.Reset();
    dragging = false;
    scroll = nullptr;
  }
  bool moving = in.PointerHeld() && !in.PointerDown() && (data.delta.x != 0 || data.delta.y != 0);
  if (moving && scroll && !dragging && (pos - pressPosition).Length() >= kDragThreshold) {
    // The press turns into a scroll: the control under it is let go, and will not click.
    dragging = true;
    if (held) {
      held->pointerDown = false;
      held->OnPointerUp(data);
      pressed.Reset();
      held = nullptr;
    }
    scroll->OnBeginDrag(data);
  } else if (moving && scroll && dragging) {
    scroll->OnDrag(data);
  }
  if (moving && held) held->OnDrag(data);
  if (in.PointerUp()) {
    pressed.Reset();
    if (held) {
      held->pointerDown = false;
      held->OnPointerUp(data);
      if (over == held && held->isActiveAndEnabled()) held->OnPointerClick(data);
    }
    if (scroll && dragging) scroll->OnEndDrag(data);
    dragTarget.Reset();
    dragging = false;
  }

  if (Selectable* s = selected.Get()) {
    if (!s->isActiveAndEnabled() || !s->IsInteractable() || !s->OnKeyboard(in)) SetSelected(nullptr);
  }

  if (--processing == 0 && dying) Systems().erase(&engine);  // deletes this: nothing may follow
}
