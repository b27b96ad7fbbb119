#include "platform/ui/RaysGraphic.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// The light at a point of the radius, between the stops round it.
Color LightAt(float at) {
  for (size_t i = 1; i < std::size(kRayStops); ++i)
    if (at <= kRayStops[i].at) {
      float t = (at - kRayStops[i - 1].at) / (kRayStops[i].at - kRayStops[i - 1].at);
      return Color::Lerp(kRayStops[i - 1].color, kRayStops[i].color, t);
    }
  return kRayStops[std::size(kRayStops) - 1].color;
}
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
  const Vec2 local = ctx.rect.Center();
  const float localRadius = std::min(ctx.rect.w, ctx.rect.h) / 2;
  const Vec2 c = ctx.ToScreen(local);
  const Vec2 ex = ctx.ToScreen(local + Vec2{localRadius, 0}) - c, ey = ctx.ToScreen(local + Vec2{0, localRadius}) - c;
  const float r = ex.Length();
  // Turned and scaled alike along both axes (mirrored or not: the fan is symmetric), the fan is a circle.
  const bool round =
      r >= 1 && std::fabs(ey.Length() - r) < 0.01f * r && std::fabs(ex.x * ey.x + ex.y * ey.y) < 0.01f * r * r;
  // A ray wider than half a turn is no wedge of two half planes: only a single ray can be.
  const bool wedges =
      Mathf::PI * std::clamp(rayWidth, 0.01f, 1.0f) / static_cast<float>(std::max(rays, 1)) < Mathf::PI / 2;
  if (!paintAsPicture || !round || !wedges) {
    DrawTriangles(ctx, tint);
    return;
  }
  // The square round the circle, a pixel of margin each side, cut to the screen.
  const Vec2 screen = ctx.renderer->ScreenSize();
  const int x0 = std::max(0, static_cast<int>(std::floor(c.x - r)) - 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(c.y - r)) - 1);
  const int x1 = std::min(static_cast<int>(std::ceil(screen.x)), static_cast<int>(std::ceil(c.x + r)) + 1);
  const int y1 = std::min(static_cast<int>(std::ceil(screen.y)), static_cast<int>(std::ceil(c.y + r)) + 1);
  if (x1 <= x0 || y1 <= y0) return;
  // A step of the turn small enough that no ray's rim moves by a visible part of a pixel, and the centre
  // to an eighth of a pixel: a fan that holds still, or turns slowly, is not painted again every frame.
  const int count = std::max(rays, 1);
  const float period = 2 * Mathf::PI / static_cast<float>(count);
  const float turnStep = 0.2f / r;
  float turn = std::fmod(std::atan2(ex.y, ex.x), period);
  if (turn < 0) turn += period;
  const auto turnSteps = static_cast<int64_t>(std::lround(turn / turnStep));
  const float fx = std::round((c.x - static_cast<float>(x0)) * 8) / 8,
              fy = std::round((c.y - static_cast<float>(y0)) * 8) / 8;
  paint = {fx, fy, r, static_cast<float>(turnSteps) * turnStep, tint};
  uint64_t revision = 0xcbf29ce484222325ull;
  auto mix = [&revision](uint64_t v) { revision = (revision ^ v) * 0x100000001b3ull + (revision >> 29); };
  auto bits = [](float f) {
    uint32_t u;
    std::memcpy(&u, &f, sizeof u);
    return u;
  };
  mix(static_cast<uint64_t>(turnSteps));
  for (float f : {fx, fy, r, tint.r, tint.g, tint.b, tint.a, rayWidth, hole}) mix(bits(f));
  mix((static_cast<uint64_t>(count) << 1) | (glow ? 1 : 0));
  const int w = x1 - x0, h = y1 - y0;
  if (!ctx.renderer->DrawPainted(
          this, revision, w, h, {static_cast<float>(x0), static_cast<float>(y0)},
          [this, w, h](uint32_t* pixels, int pitch) { PaintPicture(pixels, pitch, w, h); }, ctx.order))
    DrawTriangles(ctx, tint);
}

void RaysGraphic::PaintPicture(uint32_t* pixels, int pitch, int w, int h) const {
  // The picture is cut to the screen on its left and top; paint.cx, cy already hold the centre in it.
  constexpr int kSteps = 1024;  // of the radius: far finer than a pixel at the sizes drawn
  auto pack = [](Color c) {
    auto ch = [](float v) { return static_cast<uint32_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255)); };
    if (ch(c.a) == 0) return uint32_t{0};
    return (ch(c.a) << 24) | (ch(c.r) << 16) | (ch(c.g) << 8) | ch(c.b);
  };
  const float inner = std::clamp(hole, 0.0f, 0.95f);
  // The light at each step of the radius on a ray and between rays, the glow laid over it as it is drawn
  // over the rays.
  uint32_t onRay[kSteps], between[kSteps];
  for (int i = 0; i < kSteps; ++i) {
    const float at = (static_cast<float>(i) + 0.5f) / kSteps;
    Color ray = at < inner ? Color{0, 0, 0, 0} : Times(LightAt(at), paint.tint);
    Color light{0, 0, 0, 0};
    if (glow && at < kGlowRadius) light = Times(Color::Lerp(kGlowCentre, kGlowRim, at / kGlowRadius), paint.tint);
    // Light over ray, as blending the one after the other does.
    const float a = light.a + ray.a * (1 - light.a);
    Color both{0, 0, 0, a};
    if (a > 0) {
      both.r = (light.r * light.a + ray.r * ray.a * (1 - light.a)) / a;
      both.g = (light.g * light.a + ray.g * ray.a * (1 - light.a)) / a;
      both.b = (light.b * light.a + ray.b * ray.a * (1 - light.a)) / a;
    }
    onRay[i] = pack(both);
    between[i] = pack(light);
  }
  const int count = std::max(rays, 1);
  const float period = 2 * Mathf::PI / static_cast<float>(count);
  const float half = period * std::clamp(rayWidth, 0.01f, 1.0f) / 2;
  const float r = paint.radius, toStep = kSteps / r;
  const float glowR = glow ? kGlowRadius * r : 0;
  for (int y = 0; y < h; ++y) {
    uint32_t* row = pixels + static_cast<ptrdiff_t>(y) * pitch;
    std::fill(row, row + w, 0u);
    const float py = static_cast<float>(y) + 0.5f - paint.cy;
    if (std::fabs(py) >= r) continue;
    auto shade = [&](float lo, float hi, const uint32_t* light) {
      const int from = std::max(0, static_cast<int>(std::ceil(lo + paint.cx - 0.5f)));
      const int to = std::min(w - 1, static_cast<int>(std::floor(hi + paint.cx - 0.5f)));
      for (int x = from; x <= to; ++x) {
        const float px = static_cast<float>(x) + 0.5f - paint.cx;
        const int step = static_cast<int>(std::sqrt(px * px + py * py) * toStep);
        if (step < kSteps) row[x] = light[step];
      }
    };
    const float across = std::sqrt(r * r - py * py);
    if (std::fabs(py) < glowR) {
      const float g = std::sqrt(glowR * glowR - py * py);
      shade(-g, g, between);
    }
    // A ray is the wedge between its two edges through the centre: on this row, the run of x that lies on
    // the inner side of both.
    for (int k = 0; k < count; ++k) {
      const float mid = paint.turn + static_cast<float>(k) * period;
      float lo = -across, hi = across;
      // Points p with a + b * p.x >= 0.
      auto keep = [&](float a, float b) {
        if (b > 0)
          lo = std::max(lo, -a / b);
        else if (b < 0)
          hi = std::min(hi, -a / b);
        else if (a < 0)
          hi = lo - 1;
      };
      const float e0 = mid - half, e1 = mid + half;
      keep(std::cos(e0) * py, -std::sin(e0));  // left of the first edge
      keep(-std::cos(e1) * py, std::sin(e1));  // right of the second
      if (lo <= hi) shade(lo, hi, onRay);
    }
  }
}

void RaysGraphic::DrawTriangles(const UiDrawContext& ctx, Color tint) {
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
  const float inner = std::clamp(hole, 0.0f, 0.95f);
  // A ray: its tip at the centre (or its inner edge at the hole), then rings of kRimPieces + 1 vertices at
  // each stop past it.
  for (int k = 0; k < count; ++k) {
    const float mid = static_cast<float>(k) * period;  // the first ray points right
    auto ring = [&](float at) {
      int first = static_cast<int>(vertices.size());
      Color c = LightAt(at);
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
