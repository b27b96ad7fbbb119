// A sunburst behind a prize or a wheel: light rays fanning out of the node's centre and fading towards the
// edge of the circle the node's rectangle holds, with a soft glow in the middle. Drawn as plain coloured
// triangles, no texture: turning it (the rays turn slowly behind every reward) costs the software renderer
// a fraction of a turned picture of the same size.
#pragma once

#include <vector>

#include "platform/ui/Graphic.h"

class RaysGraphic : public Graphic {
 public:
  RaysGraphic() { raycastTarget = false; }
  int rays = 14;           // how many rays go round
  float rayWidth = 0.55f;  // the part of each ray's turn that is lit, in (0, 1]
  bool glow = true;        // the soft disc of light in the middle
  // The part of the radius left undrawn in the middle, in [0, 1): where something opaque (a wheel) covers
  // it, the rays start at its edge and cost nothing under it.
  float hole = 0;

  void DrawGraphic(const UiDrawContext& ctx) override;
  // Fields: color, alpha, raycastTarget (false unless given), rays, rayWidth, glow, hole.
  void ReadFields(const Fields& fields) override;

 private:
  std::vector<Vertex2D> vertices;  // kept between frames: drawing allocates nothing once they are sized
  std::vector<int> indices;
};
