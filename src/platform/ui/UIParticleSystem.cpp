// Particle simulation (ageing, gravity, emission by burst and rate) and drawing as one batch of quads.
#include "platform/ui/UIParticleSystem.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "platform/assets/Fields.h"
#include "platform/base/Random.h"
#include "platform/scene/Engine.h"

namespace {
// Takes the bounds in either order. Equal bounds return at once without using up a random number.
float Between(float a, float b) {
  if (b < a) std::swap(a, b);
  return a == b ? a : Random::Global().Range(a, b);
}
}  // namespace

// Setting the same name keeps the texture already found. For a new one, DrawGraphic does the
// lookup when the stored serial differs from the renderer's.
void UIParticleSystem::SetSprite(std::string name) {
  if (name == spriteName) return;
  spriteName = std::move(name);
  textureSerial = 0;
  texture = kNoTexture;
}

// Restarts the clock and the emission but keeps the particles still alive, which count against
// maxParticles when the burst is emitted.
void UIParticleSystem::Play() {
  playing = true;
  playTime = 0;
  emitDebt = 0;
  Emit(burstCount);
}

// Without clear, the live particles go on moving and ageing in Simulate until they expire.
void UIParticleSystem::Stop(bool clear) {
  playing = false;
  if (clear) particles.clear();
}

// What exceeds the room is dropped, not queued: with a cap of 100 and 90 alive, asking for 30 adds
// 10. A negative count adds none.
void UIParticleSystem::Emit(int count) {
  int room = std::max(0, maxParticles - static_cast<int>(particles.size()));
  count = std::min(count, room);
  for (int i = 0; i < count; ++i) {
    Particle p;
    if (shapeRadius > 0) {
      // Uniform over the disc: the square root keeps the centre from crowding.
      float r = shapeRadius * std::sqrt(Random::Global().Value());
      float a = Random::Global().Value() * 2 * Mathf::PI;
      p.position = {std::cos(a) * r, std::sin(a) * r};
    }
    // Degrees counterclockwise from the x axis, with spread as the full width of the fan:
    // direction 90 and spread 30 give angles from 75 to 105.
    float angle = (direction + Between(-spread / 2, spread / 2)) * Mathf::Deg2Rad;
    float speed = Between(speedMin, speedMax);
    p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
    // The floor keeps the lifetime above zero, since DrawGraphic divides by it.
    p.lifetime = std::max(1e-3f, Between(lifetimeMin, lifetimeMax));
    p.spin = Between(spinMin, spinMax);
    particles.push_back(p);
  }
}

// Live particles advance before new ones are emitted, so a new particle is first drawn at age 0.
// This part also runs when playing is false.
void UIParticleSystem::Simulate(float dt) {
  if (dt <= 0) return;
  for (size_t i = 0; i < particles.size();) {
    Particle& p = particles[i];
    p.age += dt;
    if (p.age >= p.lifetime) {
      // The last particle fills the gap, which is cheap but does not keep the order. The index
      // stays put because the particle moved in has not been advanced yet.
      particles[i] = particles.back();
      particles.pop_back();
      continue;
    }
    p.velocity.y -= gravity * dt;
    p.position = p.position + p.velocity * dt;
    p.rotation += p.spin * dt;
    ++i;
  }
  if (!playing) return;
  float before = playTime;
  playTime += dt;
  if (rate > 0) {
    // Only time inside the duration emits: with a duration of 1, a step from 0.95 to 1.05 counts
    // 0.05. With no duration the rate emits nothing and only the burst remains.
    float span = duration > 0 ? std::min(playTime, duration) - std::min(before, duration) : 0;
    // The fraction is carried over so that low rates still emit: at 10 a second and steps of 0.04
    // the debt goes 0.4, 0.8, 1.2, then one particle is emitted and 0.2 stays.
    emitDebt += rate * span;
    int n = static_cast<int>(emitDebt);
    emitDebt -= static_cast<float>(n);
    Emit(n);
  }
  if (playTime >= duration) {
    // The remainder is kept so that loops do not drift. A long step that spans several loops still
    // gives one burst. The duration test also keeps fmod from a zero divisor.
    if (loop && duration > 0) {
      playTime = std::fmod(playTime, duration);
      Emit(burstCount);
    } else {
      playing = false;
    }
  }
}

void UIParticleSystem::Awake() {
  // Reserving up to the cap avoids regrowing during play; the max keeps a negative cap from
  // turning into a huge size.
  particles.reserve(static_cast<size_t>(std::max(0, maxParticles)));
  if (playOnAwake) Play();
}

void UIParticleSystem::Update() {
  const TimeState& t = engine().time();
  Simulate(useUnscaledTime ? t.unscaledDeltaTime : t.deltaTime);
}

void UIParticleSystem::DrawGraphic(const UiDrawContext& ctx) {
  if (particles.empty()) return;
  Renderer& renderer = *ctx.renderer;
  // The texture id is looked up again whenever the renderer's serial changes.
  if (!spriteName.empty() && textureSerial != renderer.Serial()) {
    texture = renderer.Texture(spriteName);
    textureSerial = renderer.Serial();
  }
  TextureId tex = spriteName.empty() ? kNoTexture : texture;
  Vec2 aspect{1, 1};
  if (tex != kNoTexture) {
    Vec2 px = renderer.TextureSize(tex);
    // The longer side gets the full particle size: a 200 by 100 texture gives {1, 0.5}.
    if (px.x > 0 && px.y > 0) aspect = px.x >= px.y ? Vec2{1, px.y / px.x} : Vec2{px.x / px.y, 1};
  }
  Color base = DrawColor(ctx);
  vertices.clear();
  indices.clear();
  // Corners run clockwise from the upper left and pair by index with kUv, whose v grows downward.
  static constexpr Vec2 kCorners[4] = {{-0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, -0.5f}, {-0.5f, -0.5f}};
  static constexpr Vec2 kUv[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
  for (const Particle& p : particles) {
    float t = p.age / p.lifetime;
    float size = Mathf::Lerp(startSize, endSize, t);
    Color life = Color::Lerp(startColor, endColor, t);
    Color c{life.r * base.r, life.g * base.g, life.b * base.b, life.a * base.a};
    // Skipped before any vertex is added, so the indices stay in step with the vertices.
    if (c.a <= 0 || size <= 0) continue;
    float a = p.rotation * Mathf::Deg2Rad;
    float cs = std::cos(a), sn = std::sin(a);
    int first = static_cast<int>(vertices.size());
    for (int k = 0; k < 4; ++k) {
      // The aspect is applied before the rotation, so a spinning sprite keeps its shape.
      Vec2 o{kCorners[k].x * size * aspect.x, kCorners[k].y * size * aspect.y};
      Vec2 local{p.position.x + o.x * cs - o.y * sn, p.position.y + o.x * sn + o.y * cs};
      vertices.push_back({ctx.ToScreen(local), c, kUv[k]});
    }
    // Two triangles share the diagonal from corner 0 to corner 2; the third quad drawn starts at
    // vertex 8.
    for (int k : {0, 1, 2, 0, 2, 3}) indices.push_back(first + k);
  }
  if (!indices.empty())
    renderer.DrawTriangles(tex, vertices.data(), static_cast<int>(vertices.size()), indices.data(),
                           static_cast<int>(indices.size()), ctx.order);
}

void UIParticleSystem::ReadFields(const Fields& f) {
  ReadGraphicFields(f);
  SetSprite(f.String("sprite", spriteName));
  startSize = f.Float("startSize", startSize);
  endSize = f.Float("endSize", endSize);
  startColor = f.ColorValue("startColor", startColor);
  endColor = f.ColorValue("endColor", endColor);
  lifetimeMin = f.Float("lifetimeMin", lifetimeMin);
  lifetimeMax = f.Float("lifetimeMax", lifetimeMax);
  speedMin = f.Float("speedMin", speedMin);
  speedMax = f.Float("speedMax", speedMax);
  direction = f.Float("direction", direction);
  spread = f.Float("spread", spread);
  gravity = f.Float("gravity", gravity);
  spinMin = f.Float("spinMin", spinMin);
  spinMax = f.Float("spinMax", spinMax);
  shapeRadius = f.Float("shapeRadius", shapeRadius);
  burstCount = f.Int("burstCount", burstCount);
  rate = f.Float("rate", rate);
  duration = f.Float("duration", duration);
  loop = f.Bool("loop", loop);
  playOnAwake = f.Bool("playOnAwake", playOnAwake);
  useUnscaledTime = f.Bool("useUnscaledTime", useUnscaledTime);
  maxParticles = std::max(0, f.Int("maxParticles", maxParticles));
}
