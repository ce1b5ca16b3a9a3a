#pragma once
// A small 2D particle emitter drawn with one sprite. Particles start at the node's pivot, move in
// the node's space (they follow the node) at `startSpeed` in a direction within `spreadAngle`
// degrees around `angle` (0 right, 90 up), fall by `gravity` units per second squared, and live
// `lifetime` seconds. Each starts `startSize` units across in a colour picked at random between
// the two start colours, tinted by the graphic's colour.
//
// play() emits `emissionRate` particles per second and the bursts (a count at a time after the
// start of each cycle) for `duration` seconds, again and again when looping. stop() ends emission
// and lets the live particles finish; clear() removes them. isPlaying() holds from play() until
// emission has ended and the last particle is gone. Time runs at `simulationSpeed` times the
// frame's. An `ambient` emitter (slow decorative dots) asks for frames at the ambient pace only.

#include <cstdint>
#include <random>
#include <vector>

#include "platform/render/sprites.h"
#include "platform/render/types.h"
#include "platform/scene/graphic.h"

namespace tess::scene {

class ParticleEmitter : public Graphic {
 public:
  struct Burst {
    float time = 0;  // seconds into the cycle
    int count = 0;
  };
  struct Particle {
    Vec2 position;  // node space, from the pivot
    Vec2 velocity;
    float age = 0;
    float lifetime = 1;
    float size = 10;
    render::Color color;
  };

  ParticleEmitter();

  render::SpriteHandle sprite;  // null draws squares of the colour
  float duration = 1.f;
  bool looping = true;
  bool playOnEnable = true;
  bool ambient = false;
  float emissionRate = 10.f;  // per second
  std::vector<Burst> bursts;
  float lifetime = 1.f;
  float startSpeed = 100.f;
  float startSize = 16.f;
  float angle = 90.f;
  float spreadAngle = 360.f;
  Vec2 gravity{0, 0};
  render::Color startColorMin = render::Color::white();
  render::Color startColorMax = render::Color::white();
  std::size_t maxParticles = 500;

  float simulationSpeed() const { return speed_; }
  void setSimulationSpeed(float speed);  // negative counts as 0
  // Seeds the random picks (directions and colours), for repeatable effects.
  void setSeed(std::uint32_t seed) { random_.seed(seed); }

  void play();
  void stop();
  void clear();
  bool isPlaying() const { return emitting_ || !particles_.empty(); }
  bool isEmitting() const { return emitting_; }
  const std::vector<Particle>& particles() const { return particles_; }

  // Advances the simulation by `seconds` of emitter time (the update does this each frame).
  void simulate(float seconds);

  void onUpdate(float dt) override;
  bool needsUpdate() const override { return !ambient && isPlaying() && speed_ > 0; }
  bool needsAmbientUpdate() const override { return ambient && isPlaying() && speed_ > 0; }
  void draw(DrawContext& ctx) override;
  bool hitLocal(Vec2) const override { return false; }

 protected:
  void onEnable() override;

 private:
  void emit(int count);
  float random01();

  std::vector<Particle> particles_;
  std::mt19937 random_{0x7e55u};
  bool emitting_ = false;
  float speed_ = 1.f;
  double cycleTime_ = 0;       // seconds into the current cycle
  long emittedInCycle_ = 0;    // particles the rate has given in this cycle
  std::size_t nextBurst_ = 0;
};

}  // namespace tess::scene
