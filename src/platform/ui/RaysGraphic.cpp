#include "platform/ui/RaysGraphic.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/render/JsonFields.h"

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

void RaysGraphic::ReadFields(const nlohmann::json& f) {
  ReadGraphicFields(f);
  rays = std::clamp(JsonFields::Int(f, "rays", rays), 1, 90);
  rayWidth = std::clamp(JsonFields::Float(f, "rayWidth", rayWidth), 0.01f, 1.0f);
  glow = JsonFields::Bool(f, "glow", glow);
}

void RaysGraphic::DrawGraphic(const UiDrawContext& ctx) {
  Color tint = DrawColor(ctx);
  if (tint.a <= 0 || ctx.rect.w <= 0 || ctx.rect.h <= 0 || !ctx.renderer) return;
  const Vec2 centre = ctx.rect.Center();
  const float radius = std::min(ctx.rect.w, ctx.rect.h) / 2;
  vertices.clear();
  indices.clear();
  auto vertex = [&](float angle, float r, Color c) {
    vertices.push_back({ctx.ToScreen(centre + Vec2{std::cos(angle), std::sin(angle)} * (r * radius)), Times(c, tint),
                        {}});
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
  constexpr int kRings = static_cast<int>(std::size(kRayStops));
  // A ray: its tip at the centre, then rings of kRimPieces + 1 vertices at each stop after the first.
  for (int k = 0; k < count; ++k) {
    const float mid = static_cast<float>(k) * period;  // the first ray points right
    int tip = vertex(mid, 0, kRayStops[0].color);
    int previous = -1;
    for (int ring = 1; ring < kRings; ++ring) {
      int first = static_cast<int>(vertices.size());
      for (int p = 0; p <= kRimPieces; ++p) {
        float a = mid - half + 2 * half * static_cast<float>(p) / kRimPieces;
        vertex(a, kRayStops[ring].at, kRayStops[ring].color);
      }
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
