// Clips a subtree to the node's rectangle, in drawing and for the pointer (a hit outside the rectangle
// misses everything below it). The clip is the rectangle's upright bounding box on screen.
#pragma once

#include "platform/ui/UiRef.h"

class RectMask2D : public UiComponent {
 public:
  RectMask2D() : UiComponent(kMask) {}
};
