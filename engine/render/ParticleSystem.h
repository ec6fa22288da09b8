#pragma once
// A particle effect: emits particles from a sphere or cone, moves them with their speed and
// gravity, and fades their size and colour over their lifetime. Simulated in world space in
// Update (game time); the renderer draws each particle as a camera-facing quad, additive by
// default.
#include <cstdint>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/math/Color.h"
#include "engine/math/Vector3.h"
#include "engine/render/Texture2D.h"

namespace engine {

struct ParticleBurst {
  float time = 0;  // seconds into the cycle
  int count = 10;
  template <class Archive> void Reflect(Archive& a) {
    a("time", time);
    a("count", count);
  }
};

// A linear curve over the normalised lifetime 0..1 (keys in time order).
struct CurveKey {
  float time = 0;
  float value = 1;
  template <class Archive> void Reflect(Archive& a) {
    a("time", time);
    a("value", value);
  }
};
struct ColorKey {
  float time = 0;
  Color color = Color::white();
  template <class Archive> void Reflect(Archive& a) {
    a("time", time);
    a("color", color);
  }
};

enum class ParticleShape { Sphere, Cone };
enum class ParticleBlend { Additive, Alpha };

struct Particle {
  Vector3 position;               // world space
  Vector3 velocity;               // world units per second
  float age = 0, lifetime = 1;    // seconds
  float startSize = 1, size = 1;  // world units
  Color startColor = Color::white(), color = Color::white();
};

class ParticleSystem : public Behaviour {
 public:
  // Main settings.
  float duration = 5.0f;  // seconds per emission cycle
  bool looping = true;
  bool playOnAwake = true;
  float startLifetime = 5.0f;  // seconds
  float startSpeed = 5.0f;     // world units per second
  float startSize = 1.0f;      // world units
  Color startColor = Color::white();
  float gravityModifier = 0.0f;  // multiples of 9.81 downwards
  int maxParticles = 1000;
  // Emission.
  float rateOverTime = 10.0f;  // particles per second while playing
  std::vector<ParticleBurst> bursts;
  // Shape, around the transform's forward axis.
  ParticleShape shape = ParticleShape::Cone;
  float shapeRadius = 1.0f;  // world units
  float shapeAngle = 25.0f;  // cone half-angle, degrees
  // Over lifetime (empty = constant).
  std::vector<CurveKey> sizeOverLifetime;
  std::vector<ColorKey> colorOverLifetime;
  // Drawing.
  ParticleBlend blend = ParticleBlend::Additive;
  Texture2D* texture = nullptr;  // none = a soft round dot
  uint32_t randomSeed = 0;       // 0 = seeded from the instance id

  // Starts (or resumes) emitting from the start of a cycle; children's systems too.
  void Play(bool withChildren = true);
  // Stops emitting; live particles finish their lives unless `clear`.
  void Stop(bool withChildren = true, bool clear = false);
  void Clear();
  // Emits `count` particles now, whether playing or not.
  void Emit(int count);
  // Advances the simulation by `dt` seconds.
  void Simulate(float dt);

  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return emitting_; }
  int particleCount() const { return static_cast<int>(particles_.size()); }
  const std::vector<Particle>& particles() const { return particles_; }
  float time() const { return time_; }  // seconds into the current cycle

  static float Evaluate(const std::vector<CurveKey>& curve, float t);
  static Color Evaluate(const std::vector<ColorKey>& gradient, float t);
  // Systems that are enabled and active (what the renderer draws).
  static std::vector<ParticleSystem*> enabledSystems();

  template <class Archive> void Reflect(Archive& a) {
    a("duration", duration);
    a("looping", looping);
    a("playOnAwake", playOnAwake);
    a("startLifetime", startLifetime);
    a("startSpeed", startSpeed);
    a("startSize", startSize);
    a("startColor", startColor);
    a("gravityModifier", gravityModifier);
    a("maxParticles", maxParticles);
    a("rateOverTime", rateOverTime);
    a("bursts", bursts);
    a("shape", shape);
    a("shapeRadius", shapeRadius);
    a("shapeAngle", shapeAngle);
    a("sizeOverLifetime", sizeOverLifetime);
    a("colorOverLifetime", colorOverLifetime);
    a("blend", blend);
    a("randomSeed", randomSeed);
  }

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  float Random01();
  void EmitOne();
  std::vector<Particle> particles_;
  bool playing_ = false, emitting_ = false;
  float time_ = 0, emitCarry_ = 0;
  uint32_t rng_ = 0;
};

}  // namespace engine
