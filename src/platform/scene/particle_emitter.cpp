#include "platform/scene/particle_emitter.h"

#include <algorithm>
#include <cmath>

#include "platform/render/geometry.h"
#include "platform/scene/node.h"

namespace tess::scene {
namespace {

constexpr float kDegrees = 3.14159265358979f / 180.f;
// The longest step one simulation pass takes; a longer one runs in pieces so that bursts and
// deaths inside it happen in order.
constexpr float kMaxStep = 0.1f;
constexpr float kTimeSlack = 1e-4f;

float mix(float a, float b, float t) { return a + (b - a) * t; }

}  // namespace

ParticleEmitter::ParticleEmitter() { setRaycastTarget(false); }

void ParticleEmitter::setSimulationSpeed(float speed) { speed_ = std::isfinite(speed) ? std::max(0.f, speed) : 0.f; }

float ParticleEmitter::random01() { return std::uniform_real_distribution<float>(0.f, 1.f)(random_); }

void ParticleEmitter::play() {
  if (emitting_) return;
  emitting_ = true;
  cycleTime_ = 0;
  emittedInCycle_ = 0;
  nextBurst_ = 0;
  std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
  // Bursts at the very start go out with play(), so an effect shows in the frame it is asked for.
  simulate(0);
}

void ParticleEmitter::stop() { emitting_ = false; }

void ParticleEmitter::clear() { particles_.clear(); }

void ParticleEmitter::emit(int count) {
  for (int i = 0; i < count && particles_.size() < maxParticles; ++i) {
    Particle p;
    float a = (angle + (random01() - 0.5f) * spreadAngle) * kDegrees;
    p.velocity = Vec2{std::cos(a), std::sin(a)} * startSpeed;
    p.lifetime = lifetime;
    p.size = startSize;
    float t = random01();
    p.color = {mix(startColorMin.r, startColorMax.r, t), mix(startColorMin.g, startColorMax.g, t),
               mix(startColorMin.b, startColorMax.b, t), mix(startColorMin.a, startColorMax.a, t)};
    particles_.push_back(p);
  }
}

void ParticleEmitter::simulate(float seconds) {
  if (!(seconds >= 0)) return;
  do {
    float step = std::min(seconds, kMaxStep);
    seconds -= step;
    // Age and move the live particles, dropping the ones whose time is up.
    for (auto& p : particles_) {
      p.age += step;
      p.velocity = p.velocity + gravity * step;
      p.position = p.position + p.velocity * step;
    }
    // Frame times add up with rounding noise; a particle due at a frame's end counts as due.
    std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime - kTimeSlack; });
    if (!emitting_) continue;
    const double cycle = std::max(duration, 0.0001f);
    double remaining = step;
    while (emitting_) {
      double end = std::min(cycleTime_ + remaining, cycle);
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= end + kTimeSlack) emit(bursts[nextBurst_++].count);
      // The rate's count comes from the time into the cycle, so no fraction is lost between frames.
      long due = static_cast<long>(std::floor(end * std::max(0.f, emissionRate) + kTimeSlack));
      emit(static_cast<int>(due - emittedInCycle_));
      emittedInCycle_ = due;
      remaining -= end - cycleTime_;
      cycleTime_ = end;
      if (cycleTime_ < cycle - kTimeSlack) break;
      if (!looping) {
        emitting_ = false;
        break;
      }
      cycleTime_ = 0;
      emittedInCycle_ = 0;
      nextBurst_ = 0;
      if (remaining <= kTimeSlack) break;
    }
  } while (seconds > 0);
}

void ParticleEmitter::onUpdate(float dt) {
  if (!isPlaying() || speed_ <= 0) return;
  simulate(dt * speed_);
}

void ParticleEmitter::onEnable() {
  if (playOnEnable) play();
}

void ParticleEmitter::draw(DrawContext& ctx) {
  if (particles_.empty()) return;
  render::ImageDraw d;
  d.sprite = sprite;
  d.transform = screenTransformOf(node());
  render::Color tint = tinted(ctx);
  for (const auto& p : particles_) {
    float half = p.size * 0.5f;
    d.rect = drawRectOf({p.position.x - half, p.position.y - half, p.size, p.size});
    d.tint = p.color * tint;
    if (d.tint.a <= 0.f) continue;
    ctx.renderer.drawImage(render::withoutTurn(d));
  }
}

}  // namespace tess::scene
