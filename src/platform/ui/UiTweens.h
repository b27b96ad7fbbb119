// Tweens of UI widgets on the tween engine: fades, colours, fills and anchored moves. Each is bound to the
// widget's node (SetTarget), so it dies silently with it, and finds its widget again at every step, so a
// widget removed from a living node is left alone. A null widget logs and answers an empty reference.
#pragma once

#include "platform/base/Math.h"
#include "platform/tween/TweenRef.h"

class Image;
class Text;
class CanvasGroup;
class RectTransform;
class Graphic;

// Alpha of a widget's colour, or of a canvas group.
TweenRef DOFade(Graphic* graphic, float endAlpha, float duration);
TweenRef DOFade(Image* image, float endAlpha, float duration);
TweenRef DOFade(Text* text, float endAlpha, float duration);
TweenRef DOFade(CanvasGroup* group, float endAlpha, float duration);
// The whole colour, alpha included.
TweenRef DOColor(Graphic* graphic, Color endColor, float duration);
TweenRef DOColor(Image* image, Color endColor, float duration);
TweenRef DOColor(Text* text, Color endColor, float duration);
TweenRef DOFillAmount(Image* image, float endFill, float duration);
// The anchored position (the transform's local x, y), canvas units.
TweenRef DOAnchorPos(RectTransform* rect, Vec2 endPosition, float duration);
TweenRef DOAnchorPosX(RectTransform* rect, float endX, float duration);
TweenRef DOAnchorPosY(RectTransform* rect, float endY, float duration);
TweenRef DOSizeDelta(RectTransform* rect, Vec2 endSize, float duration);
