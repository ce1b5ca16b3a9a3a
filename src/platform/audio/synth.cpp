// Stand-in sound effects made from sines, noise and envelopes.
#include "platform/audio/synth.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <numbers>

namespace tess::audio {

namespace {

constexpr double kTau = 2.0 * std::numbers::pi;

// A reproducible noise source, so every run makes the same clips.
class Noise {
 public:
  float next() {
    state_ = state_ * 1664525u + 1013904223u;
    return static_cast<float>(state_ >> 8) / static_cast<float>(1u << 24) * 2.f - 1.f;
  }

 private:
  uint32_t state_ = 0x2545F491u;
};

struct Builder {
  explicit Builder(double seconds) : samples(static_cast<size_t>(seconds * kMixRate) * kChannels, 0.f) {}
  size_t frames() const { return samples.size() / kChannels; }
  // Adds a mono voice from `start` seconds on: value(t) for t in seconds since its start.
  void add(double start, double length, const std::function<float(double)>& value, float pan = 0.f) {
    size_t from = static_cast<size_t>(start * kMixRate);
    size_t count = static_cast<size_t>(length * kMixRate);
    float left = std::min(1.f, 1.f - pan), right = std::min(1.f, 1.f + pan);
    for (size_t i = 0; i < count && from + i < frames(); ++i) {
      float v = value(static_cast<double>(i) / kMixRate);
      samples[(from + i) * 2] += v * left;
      samples[(from + i) * 2 + 1] += v * right;
    }
  }
  ClipPtr build(std::string_view name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = std::string(name);
    clip->samples = std::move(samples);
    return clip;
  }
  std::vector<float> samples;
};

// Attack then exponential decay; `decay` is the time constant in seconds.
float envelope(double t, double attack, double decay) {
  if (t < attack) return static_cast<float>(t / attack);
  return static_cast<float>(std::exp(-(t - attack) / decay));
}

float tone(double t, double hz) { return static_cast<float>(std::sin(kTau * hz * t)); }

// A struck, bell-like note: the fundamental with a soft octave.
std::function<float(double)> chime(double hz, float level, double decay) {
  return [=](double t) { return level * envelope(t, 0.004, decay) * (tone(t, hz) * 0.8f + tone(t, hz * 2.0) * 0.2f); };
}

// Noise through a one-pole low-pass, shaped by an envelope: paper and card sounds.
std::function<float(double)> rustle(float level, double attack, double decay, float brightness) {
  auto noise = std::make_shared<Noise>();
  auto state = std::make_shared<float>(0.f);
  return [=](double t) {
    *state += brightness * (noise->next() - *state);
    return level * envelope(t, attack, decay) * *state;
  };
}

ClipPtr click(std::string_view name, double hz, float level) {
  Builder b(0.06);
  b.add(0.0, 0.06, [=](double t) { return level * envelope(t, 0.001, 0.012) * tone(t, hz); });
  b.add(0.0, 0.01, rustle(level * 0.5f, 0.0005, 0.003, 0.6f));
  return b.build(name);
}

ClipPtr makeClip(std::string_view name) {
  if (name == "Button Down") return click(name, 1700.0, 0.45f);
  if (name == "Button Up") return click(name, 2300.0, 0.3f);
  if (name == "Wheel Click") return click(name, 3000.0, 0.5f);
  if (name == "Play Card") {
    Builder b(0.16);
    b.add(0.0, 0.16, rustle(0.6f, 0.003, 0.03, 0.35f));
    b.add(0.0, 0.1, [](double t) { return 0.35f * envelope(t, 0.002, 0.02) * tone(t, 140.0); });
    return b.build(name);
  }
  if (name == "Deal Cards") {
    Builder b(0.1);
    b.add(0.0, 0.1, rustle(0.45f, 0.01, 0.02, 0.5f));
    return b.build(name);
  }
  if (name == "Counter") {
    Builder b(0.5);
    b.add(0.0, 0.5, chime(659.25, 0.35f, 0.12));
    b.add(0.1, 0.4, chime(880.0, 0.35f, 0.14));
    return b.build(name);
  }
  if (name == "Recounter") {
    Builder b(0.65);
    b.add(0.0, 0.65, chime(659.25, 0.3f, 0.12));
    b.add(0.09, 0.56, chime(880.0, 0.3f, 0.12));
    b.add(0.18, 0.47, chime(1108.73, 0.3f, 0.16));
    return b.build(name);
  }
  if (name == "Tooltip Open") {
    Builder b(0.12);
    // A quick upward pop: the frequency rises from 520 Hz at 2400 Hz per second.
    b.add(0.0, 0.12, [](double t) {
      return 0.35f * envelope(t, 0.003, 0.03) * static_cast<float>(std::sin(kTau * (520.0 * t + 1200.0 * t * t)));
    });
    return b.build(name);
  }
  if (name == "Slide Short") {
    Builder b(0.25);
    b.add(0.0, 0.25, [noise = rustle(0.5f, 0.06, 0.05, 0.15f)](double t) {
      return noise(t) * static_cast<float>(std::sin(std::numbers::pi * std::min(t / 0.25, 1.0)));
    });
    return b.build(name);
  }
  if (name == "Gender Change") {
    Builder b(0.2);
    b.add(0.0, 0.08, chime(784.0, 0.3f, 0.03));
    b.add(0.08, 0.12, chime(1046.5, 0.3f, 0.04));
    return b.build(name);
  }
  if (name == "Wheel Rotate") {
    // One second of evenly spaced ticks, so it loops without a seam.
    Builder b(1.0);
    for (int i = 0; i < 12; ++i) {
      b.add(i / 12.0, 0.05, [](double t) { return 0.3f * envelope(t, 0.0008, 0.008) * tone(t, 2600.0); });
    }
    return b.build(name);
  }
  if (name == "Turn Warning") {
    // The last two seconds of a turn: eight ticks, each closer than the one before, the last higher.
    Builder b(2.1);
    double at = 0.0;
    for (int i = 0; i < 8; ++i) {
      const double hz = i == 7 ? 1320.0 : 990.0;
      b.add(at, 0.12, [hz](double t) { return 0.35f * envelope(t, 0.001, 0.03) * tone(t, hz); });
      at += 0.34 - 0.035 * i;
    }
    return b.build(name);
  }
  if (name == "Splash") {
    // The start-up sound: a rising arpeggio of G major into a held chord, about 2.4 s.
    Builder b(2.6);
    const double notes[] = {392.0, 493.88, 587.33, 783.99};
    for (int i = 0; i < 4; ++i) b.add(0.12 * i, 1.6, chime(notes[i], 0.22f, 0.45), i % 2 ? 0.25f : -0.25f);
    for (double hz : {196.0, 293.66, 392.0, 493.88})
      b.add(0.5, 2.0, [hz](double t) {
        const float swell = static_cast<float>(std::sin(std::numbers::pi * std::min(t / 2.0, 1.0)));
        return 0.06f * swell * (tone(t, hz) + 0.25f * tone(t, hz * 2.0));
      });
    return b.build(name);
  }
  if (name == "Lobby Music") {
    // Eight seconds of soft chords (C, Am, F, G) with a slow arpeggio; every note ends inside the loop.
    const double chords[4][3] = {{261.63, 329.63, 392.0}, {220.0, 261.63, 329.63}, {174.61, 220.0, 261.63},
                                 {196.0, 246.94, 293.66}};
    Builder b(8.0);
    for (int c = 0; c < 4; ++c) {
      for (int n = 0; n < 3; ++n) {
        double hz = chords[c][n];
        b.add(c * 2.0, 2.0, [hz](double t) {
          float swell = static_cast<float>(std::sin(std::numbers::pi * t / 2.0));
          return 0.07f * swell * (tone(t, hz) + 0.3f * tone(t, hz * 2.0));
        }, n == 0 ? -0.3f : (n == 2 ? 0.3f : 0.f));
        for (int step = 0; step < 2; ++step) {
          b.add(c * 2.0 + n * 0.333 + step * 1.0, 0.6, chime(hz * 2.0, 0.09f, 0.18), n == 1 ? 0.2f : -0.2f);
        }
      }
    }
    return b.build(name);
  }
  return nullptr;
}

}  // namespace

const std::vector<std::string_view>& synthesisedClipNames() {
  static const std::vector<std::string_view> names = {
      "Button Down", "Button Up",    "Play Card",     "Deal Cards",  "Counter",      "Recounter",
      "Tooltip Open", "Slide Short", "Gender Change", "Wheel Click", "Wheel Rotate", "Turn Warning",
      "Splash",       "Lobby Music"};
  return names;
}

ClipPtr synthesiseClip(std::string_view name) { return makeClip(name); }

}  // namespace tess::audio
