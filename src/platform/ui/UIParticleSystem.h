// Particle bursts and streams in canvas space (coins flying out of a chest, sparkles on a reward): each
// particle starts at the node's pivot (or somewhere in a circle round it), flies off at a random speed and
// angle, falls under gravity, and grows or shrinks and changes colour over its life. Particles live in the
// node's own units, so they move, turn and fade with the node. All randomness comes from Random::Global().
#pragma once

#include <nlohmann/json_fwd.hpp>
#include <string>
#include <vector>

#include "platform/ui/Graphic.h"

class UIParticleSystem : public Graphic {
 public:
  struct Particle {
    Vec2 position;  // node units from the pivot
    Vec2 velocity;  // node units per second
    float age = 0;
    float lifetime = 1;
    float rotation = 0;  // degrees
    float spin = 0;      // degrees per second
  };

  // Size of every particle in node units at birth and at death (square; the sprite's aspect is kept).
  float startSize = 24, endSize = 24;
  Color startColor = Color::White(), endColor = Color::White();
  float lifetimeMin = 1, lifetimeMax = 1;  // seconds
  float speedMin = 100, speedMax = 200;    // node units per second
  float direction = 90;                    // degrees counter-clockwise from +x (90: straight up)
  float spread = 360;                      // degrees of the cone round the direction
  float gravity = 0;                       // node units per second², pulling towards −y
  float spinMin = 0, spinMax = 0;          // degrees per second
  float shapeRadius = 0;                   // particles start within this distance of the pivot
  int burstCount = 10;                     // emitted at once when the system plays
  float rate = 0;                          // particles per second while playing, after the burst
  float duration = 1;                      // seconds of emission per play (the rate stops after it)
  bool loop = false;                       // play again when the duration ends
  bool playOnAwake = false;
  bool useUnscaledTime = true;  // UI effects run while the game is paused
  int maxParticles = 200;

  // Particles let the pointer through unless told otherwise.
  UIParticleSystem() { raycastTarget = false; }

  const std::string& sprite() const { return spriteName; }
  void SetSprite(std::string name);

  // Starts a play: the burst now, then the rate for the duration.
  void Play();
  // Ends emission; live particles finish their lives unless clear.
  void Stop(bool clear = false);
  // Emits count particles now (up to maxParticles alive).
  void Emit(int count);
  void Clear() { particles.clear(); }
  bool IsPlaying() const { return playing; }
  // Emitting, or particles still alive.
  bool IsAlive() const { return playing || !particles.empty(); }
  int ParticleCount() const { return static_cast<int>(particles.size()); }
  const std::vector<Particle>& Particles() const { return particles; }
  // Advances the simulation by dt seconds (Update does this every frame).
  void Simulate(float dt);

  void DrawGraphic(const UiDrawContext& ctx) override;
  // Fields: every setting above by its name, and sprite.
  void ReadFields(const Fields& fields) override;

 protected:
  void Awake() override;
  void Update() override;

 private:
  std::string spriteName;
  uint32_t textureSerial = 0;
  TextureId texture = kNoTexture;
  std::vector<Particle> particles;
  std::vector<Vertex2D> vertices;  // drawing buffers, kept between frames
  std::vector<int> indices;
  bool playing = false;
  float playTime = 0;
  float emitDebt = 0;  // fraction of a particle owed to the rate
};
