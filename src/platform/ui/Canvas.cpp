// Canvases: the reference-to-screen scale and the drawing of a canvas's tree in tree order.
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Engine.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectMask2D.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiSystem.h"

namespace {

// Any zero or negative dimension gives 1, so callers can divide by the result. For reference
// 720×1280 on a 1440×1280 screen the ratios are 2 and 1, their logs 1 and 0; match 0.5 gives
// 2^0.5, about 1.41.
float ScaleFor(Vec2 reference, float match, Vec2 screen) {
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  // Blending in log space keeps the scale fair between a wide and a tall screen: halfway between fitting
  // the width and fitting the height is the geometric mean.
  float m = Mathf::Clamp01(match);
  float logW = std::log2(screen.x / reference.x), logH = std::log2(screen.y / reference.y);
  return std::exp2(logW + (logH - logW) * m);
}

// Canvas y counts up from the bottom and screen y down from the top, hence the negative y scale
// and the offset by the screen height. At 0.75 on 540×960, canvas y 1280 lands on 960 - 960 = 0,
// the top row.
UiAffine CanvasToScreenFor(float scale, Vec2 screen) { return {scale, 0, 0, -scale, 0, screen.y}; }

// Draws a node and its subtree; `parent` is the parent's layout, or for the canvas node its own.
void DrawTree(Renderer& renderer, const UiAffine& canvasToScreen, SceneObject* node, const UiNodeLayout& parent,
              bool isRoot, float alpha) {
  // One pass over the components finds the node's rectangle, groups, mask and widgets.
  const RectTransform* rect = nullptr;
  bool clip = false;
  // Up to four graphics are drawn straight from this array; a fifth only sets moreGraphics, which
  // makes the draw step walk the components again.
  constexpr int kMaxGraphics = 4;
  Graphic* graphics[kMaxGraphics];
  int graphicCount = 0;
  bool moreGraphics = false;
  for (const auto& c : node->Components()) {
    auto* u = dynamic_cast<UiComponent*>(c.get());
    if (!u || u->IsDestroyed()) continue;
    uint8_t kind = u->uiKind();
    // Taken before the enabled check, so a disabled RectTransform still places its node.
    if (kind == UiComponent::kRect) rect = static_cast<RectTransform*>(u);
    if (!u->enabled()) continue;
    if (kind == UiComponent::kGroup) {
      auto* g = static_cast<CanvasGroup*>(u);
      // With 0.5 inherited, a group of 0.5 gives 0.25, or 0.5 when it ignores its parents. alpha
      // is passed by value, so the change reaches this node and its subtree but not its siblings.
      alpha = g->ignoreParentGroups ? g->alpha : alpha * g->alpha;
    } else if (kind == UiComponent::kMask) {
      clip = true;
    } else if (kind == UiComponent::kGraphic) {
      if (graphicCount < kMaxGraphics)
        graphics[graphicCount++] = static_cast<Graphic*>(u);
      else
        moreGraphics = true;
    }
  }
  // Returns before the children are visited, so a group below with ignoreParentGroups stays hidden
  // too. It also comes before PushClipRect, which keeps pushes and pops paired.
  if (alpha <= 0) return;  // a faded-out group shows nothing below it
  UiNodeLayout layout = isRoot ? parent : UiLayout::Child(*node, parent, rect);
  UiDrawContext ctx;
  ctx.renderer = &renderer;
  ctx.toScreen = canvasToScreen * layout.toCanvas;
  ctx.rect = layout.rect;
  ctx.groupAlpha = alpha;
  if (clip) {
    Vec2 q[4];
    // The clip is the screen-aligned box round the four mapped corners, so a turned mask clips to
    // its bounding box rather than to its turned outline.
    UiLayout::Corners(ctx.toScreen, layout.rect, q);
    float x0 = std::min({q[0].x, q[1].x, q[2].x, q[3].x}), x1 = std::max({q[0].x, q[1].x, q[2].x, q[3].x});
    float y0 = std::min({q[0].y, q[1].y, q[2].y, q[3].y}), y1 = std::max({q[0].y, q[1].y, q[2].y, q[3].y});
    renderer.PushClipRect({x0, y0, x1 - x0, y1 - y0});
  }
  if (!moreGraphics) {
    for (int i = 0; i < graphicCount; ++i) graphics[i]->DrawGraphic(ctx);
  } else {
    // Starts again from the first component with the same destroyed and enabled tests, so
    // component order holds for any number of graphics.
    for (const auto& c : node->Components())
      if (auto* g = dynamic_cast<Graphic*>(c.get()); g && !g->IsDestroyed() && g->enabled()) g->DrawGraphic(ctx);
  }
  // Children come after the node's own graphics, so they cover them, and before the pop, so the
  // node's clip applies to them as well.
  for (const auto& child : node->Children())
    if (child->activeInHierarchy()) DrawTree(renderer, canvasToScreen, child.get(), layout, false, alpha);
  if (clip) renderer.PopClipRect();
}

}  // namespace

Vec2 Canvas::ScreenSize() const {
  // An unattached canvas reports a zero size, which ScaleFor turns into scale 1.
  if (!gameObject()) return {};
  Engine& e = engine();
  if (Renderer* r = e.renderer()) return r->ScreenSize();
  return e.ScreenSize();
}

float Canvas::ScaleFactor() const { return ScaleFor(referenceResolution, matchWidthOrHeight, ScreenSize()); }

Vec2 Canvas::Size() const {
  Vec2 screen = ScreenSize();
  float s = ScaleFactor();
  return {screen.x / s, screen.y / s};
}

UiAffine Canvas::CanvasToScreen() const { return CanvasToScreenFor(ScaleFactor(), ScreenSize()); }

// Inverse of CanvasToScreen: at 0.75 on 540×960, pixel (270, 240) becomes (360, (960 - 240) /
// 0.75) = (360, 960).
Vec2 Canvas::ScreenToCanvas(Vec2 screen) const {
  float s = ScaleFactor();
  return {screen.x / s, (ScreenSize().y - screen.y) / s};
}

// The walk starts at the parent, so the canvas doesn't count itself, and it doesn't ask whether a
// canvas above is enabled.
bool Canvas::IsRootCanvas() const {
  for (const SceneObject* o = gameObject() ? gameObject()->parent() : nullptr; o; o = o->parent())
    if (o->GetComponent<Canvas>()) return false;
  return true;
}

// Takes the size from the renderer passed in, not from ScreenSize(). Neither drawnByOwner nor
// IsRootCanvas is tested here; that choice is the caller's.
void Canvas::Draw(Renderer& renderer) {
  if (!isActiveAndEnabled()) return;
  Vec2 screen = renderer.ScreenSize();
  float scale = ScaleFor(referenceResolution, matchWidthOrHeight, screen);
  UiNodeLayout root;
  root.rect = {0, 0, screen.x / scale, screen.y / scale};
  DrawTree(renderer, CanvasToScreenFor(scale, screen), gameObject(), root, true, 1);
}

void Canvas::ReadFields(const Fields& f) {
  referenceResolution = f.Vector2("referenceResolution", referenceResolution);
  matchWidthOrHeight = f.Float("matchWidthOrHeight", matchWidthOrHeight);
  // sortOrder wins when both names are present; with neither, the current value stays.
  sortingOrder = f.Int("sortOrder", f.Int("sortingOrder", sortingOrder));
  drawnByOwner = f.Bool("drawnByOwner", drawnByOwner);
}

void Canvas::Awake() {
  UiSystem::For(engine()).AddCanvas(this);
  registered = true;
}

void Canvas::OnDestroy() {
  // Only a canvas that went through Awake has an entry to remove, and clearing the flag makes a
  // second call do nothing.
  if (!registered) return;
  registered = false;
  if (UiSystem* ui = UiSystem::Find(engine())) ui->RemoveCanvas(this);
}
