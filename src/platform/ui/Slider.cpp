// Sliders: the value, its clean-up (range, whole numbers), the fill and handle that show it, and the
// pointer's place along the handle's track.
#include "platform/ui/Slider.h"

#include <cctype>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Console.h"
#include "platform/scene/SceneObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace {
// An empty path means the part is not used and gives null without a message. A node that exists
// but has no RectTransform is logged, with what naming the field at fault.
RectTransform* RectAt(SceneObject* root, const std::string& path, const char* what) {
  if (path.empty() || !root) return nullptr;
  SceneObject* node = root->Find(path);
  if (!node) return nullptr;
  RectTransform* rt = node->GetComponent<RectTransform>();
  if (!rt) Console::LogError(std::string("Slider ") + what + " \"" + path + "\" has no RectTransform");
  return rt;
}
}  // namespace

// NaN is replaced first because it compares equal to nothing, itself included, and would defeat
// the equality test in Set. Rounding after the clamp cannot leave the range, since the bounds are
// themselves rounded when whole is on: in 0 to 3, 2.5 becomes 3.
float Slider::Clean(float v) const {
  if (std::isnan(v)) v = minV;
  v = Mathf::Clamp(v, minV, maxV);
  return whole ? std::round(v) : v;
}

void Slider::Set(float v, bool notify) {
  v = Clean(v);
  // Compared after cleaning: with whole numbers and a current value of 3, setting 3.2 raises no
  // event. The visuals are still refreshed because SetRange comes through here with an unchanged
  // value whose fraction differs: 5 sits at 0.5 in 0 to 10 but at 0.25 in 0 to 20.
  if (v == current) {
    UpdateVisuals();
    return;
  }
  // Stored and shown before the event, so a listener that reads the slider sees the new value.
  current = v;
  UpdateVisuals();
  if (notify) onValueChanged.Invoke(current);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

// The event is raised only if the new bounds move the current value.
void Slider::SetRange(float minValue, float maxValue) {
  minV = whole ? std::round(minValue) : minValue;
  maxV = std::max(minV, whole ? std::round(maxValue) : maxValue);
  Set(current, true);
}

// Going through SetRange rounds the bounds as well as the value: 0.4 to 2.6 becomes 0 to 3.
// Turning it off does not bring the old fractions back.
void Slider::SetWholeNumbers(bool on) {
  whole = on;
  SetRange(minV, maxV);
}

float Slider::normalizedValue() const { return maxV > minV ? (current - minV) / (maxV - minV) : 0; }

void Slider::SetNormalizedValue(float t) { SetValue(Mathf::Lerp(minV, maxV, Mathf::Clamp01(t))); }

void Slider::SetFillRect(RectTransform* rect) {
  fill.Set(rect);
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  handle.Set(rect);
  UpdateVisuals();
}

// Works on the anchors along one axis. At a quarter of the range, LeftToRight spans the fill from
// 0 to 0.25 with the handle at 0.25; RightToLeft spans it from 0.75 to 1 with the handle at 0.75.
void Slider::UpdateVisuals() {
  int axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? 0 : 1;
  bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
  float t = normalizedValue();
  float place = reverse ? 1 - t : t;
  auto setAxis = [axis](Vec2& v, float x) { (axis == 0 ? v.x : v.y) = x; };
  if (RectTransform* f = fill.Get()) {
    Image* image = f->gameObject()->GetComponent<Image>();
    Vec2 lo{0, 0}, hi{1, 1};
    // A filled image shows the value by its fill amount; any other fill is stretched by its anchors.
    if (image && image->type == Image::Type::Filled)
      image->SetFillAmount(t);
    else if (reverse)
      setAxis(lo, place);
    else
      setAxis(hi, place);
    // Both axes are written, so the fill covers the full width across the slider, and a filled
    // image keeps the whole rectangle.
    f->anchorMin = lo;
    f->anchorMax = hi;
  }
  if (RectTransform* h = handle.Get()) {
    setAxis(h->anchorMin, place);
    setAxis(h->anchorMax, place);
  }
}

void Slider::FollowPointer(Vec2 screen) {
  // The track is the span the handle's anchors move along: the handle's parent (or the fill's).
  SceneObject* track = gameObject();
  if (RectTransform* h = handle.Get(); h && h->gameObject()->parent())
    track = h->gameObject()->parent();
  else if (RectTransform* f = fill.Get(); f && f->gameObject()->parent())
    track = f->gameObject()->parent();
  UiNodeLayout l;
  Canvas* canvas = UiLayout::Of(track, l);
  if (!canvas) return;
  UiAffine inv;
  // A track whose transform cannot be inverted, such as one scaled to zero, leaves the value as it
  // was.
  if (!l.toCanvas.Inverse(inv)) return;
  Vec2 p = inv.Apply(canvas->ScreenToCanvas(screen));
  bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
  float start = horizontal ? l.rect.x : l.rect.y, length = horizontal ? l.rect.w : l.rect.h;
  if (length <= 0) return;
  // For a track starting at -100 and 200 long, a pointer at 50 gives 0.75, which the reversed
  // directions turn into 0.25, matching the mirroring in UpdateVisuals.
  float t = Mathf::Clamp01(((horizontal ? p.x : p.y) - start) / length);
  if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
  SetNormalizedValue(t);
}

void Slider::OnPointerDown(const PointerEventData& data) {
  if (IsInteractable()) FollowPointer(data.position);
}

// Checked on each move, so a control disabled in mid-drag stops following the pointer.
void Slider::OnDrag(const PointerEventData& data) {
  if (IsInteractable()) FollowPointer(data.position);
}

void Slider::Awake() {
  Selectable::Awake();
  // Only empty references are looked up, so a rectangle set from code before this point is kept.
  if (!fill.Get()) fill.Set(RectAt(gameObject(), fillPath, "fillRect"));
  if (!handle.Get()) handle.Set(RectAt(gameObject(), handlePath, "handleRect"));
  UpdateVisuals();
}

// The order matters: Clean relies on whole and both bounds, so the value is read last. Read before
// a maxValue of 100, a value of 50 would be cut to the default maximum of 1. No event is raised
// and nothing is moved here; Awake shows the result.
void Slider::ReadFields(const Fields& f) {
  ReadSelectableFields(f);
  whole = f.Bool("wholeNumbers", whole);
  float lo = f.Float("minValue", minV), hi = f.Float("maxValue", maxV);
  minV = whole ? std::round(lo) : lo;
  maxV = std::max(minV, whole ? std::round(hi) : hi);
  current = Clean(f.Float("value", current));
  f.Choice("direction", direction,
           {{"LeftToRight", Direction::LeftToRight},
            {"RightToLeft", Direction::RightToLeft},
            {"BottomToTop", Direction::BottomToTop},
            {"TopToBottom", Direction::TopToBottom}});
  fillPath = f.String("fillRect", fillPath);
  handlePath = f.String("handleRect", handlePath);
}
