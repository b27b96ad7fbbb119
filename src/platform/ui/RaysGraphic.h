// A sunburst behind a prize or a wheel: light rays fanning out of the node's centre and fading towards the
// edge of the circle the node's rectangle holds, with a soft glow in the middle. Painted pixel by pixel into
// an upright picture of the circle's square, row by row from each ray's edges, which the renderer blends in
// one copy: the software renderer blends coloured triangles through a scratch picture of each triangle's
// bounding box, several times the cost. The picture is painted again only when the fan has turned by a
// visible step (or moved by part of a pixel, faded or resized). Where the renderer keeps no painted
// pictures, or the node is sheared or squashed, the fan is drawn as plain coloured triangles.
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

  // False draws the triangles always (the renderer's pixel tests hold the picture to them).
  bool paintAsPicture = true;

  void DrawGraphic(const UiDrawContext& ctx) override;
  // Fields: color, alpha, raycastTarget (false unless given), rays, rayWidth, glow, hole.
  void ReadFields(const Fields& fields) override;

 private:
  void DrawTriangles(const UiDrawContext& ctx, Color tint);
  // What the picture shows, set before each painting: the fan's centre within the picture, its radius in
  // pixels, the first ray's direction on screen (radians) and the tint.
  struct Paint {
    float cx = 0, cy = 0, radius = 0, turn = 0;
    Color tint;
  } paint;
  void PaintPicture(uint32_t* pixels, int pitch, int w, int h) const;

  std::vector<Vertex2D> vertices;  // kept between frames: drawing allocates nothing once they are sized
  std::vector<int> indices;
};
