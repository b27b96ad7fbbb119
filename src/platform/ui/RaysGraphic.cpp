#include "platform/ui/RaysGraphic.h"

#include <algorithm>
#include <cmath>

#include "platform/assets/Fields.h"

namespace {
// The light along a ray, from the centre (0) to the rim (1): warm white, gold, a faint gold, nothing.
struct Stop {
  float at;
  Color color;
};
constexpr Stop kRayStops[] = {{0.0f, Color::Hex(0xFFF3B0, 0.95f)},
                              {0.35f, Color::Hex(0xFFC94A, 0.7f)},
                              {0.75f, Color::Hex(0xF2C14E, 0.22f)},
                              {1.0f, Color::Hex(0xF2C14E, 0.0f)}};
constexpr float kGlowRadius = 0.59f;  // of the rim's radius
constexpr Color kGlowCentre = Color::Hex(0xFFFBE6, 0.8f);
constexpr Color kGlowRim = Color::Hex(0xFFC94A, 0.0f);
constexpr int kGlowSegments = 32;
// A ray's rim is cut into a few straight pieces, so it stays round at the sizes the screens use.
constexpr int kRimPieces = 3;

Color Times(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }
}  // namespace

void RaysGraphic::ReadFields(const Fields& f) {
  ReadGraphicFields(f);
  rays = std::clamp(f.Int("rays", rays), 1, 90);
  rayWidth = std::clamp(f.Float("rayWidth", rayWidth), 0.01f, 1.0f);
  glow = f.Bool("glow", glow);
  hole = std::clamp(f.Float("hole", hole), 0.0f, 0.95f);
}

void RaysGraphic::DrawGraphic(const UiDrawContext& ctx) {
  Color tint = DrawColor(ctx);
  if (tint.a <= 0 || ctx.rect.w <= 0 || ctx.rect.h <= 0 || !ctx.renderer) return;
  const Vec2 centre = ctx.rect.Center();
  const float radius = std::min(ctx.rect.w, ctx.rect.h) / 2;
  vertices.clear();
  indices.clear();
  auto vertex = [&](float angle, float r, Color c) {
    vertices.push_back(
        {ctx.ToScreen(centre + Vec2{std::cos(angle), std::sin(angle)} * (r * radius)), Times(c, tint), {}});
    return static_cast<int>(vertices.size()) - 1;
  };
  auto triangle = [&](int a, int b, int c) {
    indices.push_back(a);
    indices.push_back(b);
    indices.push_back(c);
  };

  const int count = std::max(rays, 1);
  const float period = 2 * Mathf::PI / static_cast<float>(count);
  const float half = period * std::clamp(rayWidth, 0.01f, 1.0f) / 2;
  // The light at a point of the radius, between the stops round it.
  auto lightAt = [](float at) {
    for (size_t i = 1; i < std::size(kRayStops); ++i)
      if (at <= kRayStops[i].at) {
        float t = (at - kRayStops[i - 1].at) / (kRayStops[i].at - kRayStops[i - 1].at);
        return Color::Lerp(kRayStops[i - 1].color, kRayStops[i].color, t);
      }
    return kRayStops[std::size(kRayStops) - 1].color;
  };
  const float inner = std::clamp(hole, 0.0f, 0.95f);
  // A ray: its tip at the centre (or its inner edge at the hole), then rings of kRimPieces + 1 vertices at
  // each stop past it.
  for (int k = 0; k < count; ++k) {
    const float mid = static_cast<float>(k) * period;  // the first ray points right
    auto ring = [&](float at) {
      int first = static_cast<int>(vertices.size());
      Color c = lightAt(at);
      for (int p = 0; p <= kRimPieces; ++p) vertex(mid - half + 2 * half * static_cast<float>(p) / kRimPieces, at, c);
      return first;
    };
    int previous = -1, tip = -1;
    if (inner > 0)
      previous = ring(inner);
    else
      tip = vertex(mid, 0, kRayStops[0].color);
    for (const Stop& stop : kRayStops) {
      if (stop.at <= inner) continue;
      int first = ring(stop.at);
      for (int p = 0; p < kRimPieces; ++p) {
        if (previous < 0) {
          triangle(tip, first + p, first + p + 1);
        } else {
          triangle(previous + p, first + p, first + p + 1);
          triangle(previous + p, first + p + 1, previous + p + 1);
        }
      }
      previous = first;
    }
  }
  if (glow) {
    int middle = vertex(0, 0, kGlowCentre);
    for (int s = 0; s < kGlowSegments; ++s)
      vertex(2 * Mathf::PI * static_cast<float>(s) / kGlowSegments, kGlowRadius, kGlowRim);
    for (int s = 0; s < kGlowSegments; ++s) triangle(middle, middle + 1 + s, middle + 1 + (s + 1) % kGlowSegments);
  }
  ctx.renderer->DrawTriangles(kNoTexture, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                              static_cast<int>(indices.size()), ctx.order);
}
