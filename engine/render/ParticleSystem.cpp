/*
 * Runs particle effects on the CPU. Update passes the frame time to Simulate, which ages and moves
 * live particles, removes expired ones, then walks the emission cycle and creates new ones through
 * Emit and EmitOne. Two flags steer this: emitting_ says whether new particles appear, and
 * playing_ stays set until emission has ended and the last particle is gone. Evaluate scales size
 * and colour over each particle's life, and OnEnable and OnDisable maintain the list behind
 * enabledSystems().
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Quaternion.h"

namespace engine {

namespace {
// Never destroyed: scenes closed by exit handlers still disable their particle systems.
std::vector<Ref<ParticleSystem>>& Enabled() {
  static auto* systems = new std::vector<Ref<ParticleSystem>>();
  return *systems;
}
constexpr float kGravity = 9.81f;  // world units per second squared
}  // namespace

float ParticleSystem::Random01() {
  // Zero marks an unseeded generator; xorshift never turns a non-zero state into zero, so seeding
  // is not repeated by accident.
  if (rng_ == 0)
    rng_ = randomSeed ? randomSeed : static_cast<uint32_t>(GetInstanceID()) * 2654435761u + 1u;
  // xorshift32: cheap and deterministic per system.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // Dropping 8 bits leaves 24, which a float holds exactly, so the result is at least 0 and always
  // below 1.
  return static_cast<float>(rng_ >> 8) / static_cast<float>(1u << 24);
}

void ParticleSystem::Play(bool withChildren) {
  // A system already emitting keeps its clock; one that was stopped starts a new cycle, with its
  // live particles kept.
  if (!playing_ || !emitting_) {
    time_ = 0;
    emitCarry_ = 0;
  }
  playing_ = emitting_ = true;
  if (withChildren)
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true))
      if (ps != this) ps->Play(false);
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
  emitting_ = false;
  if (clear) Clear();
  // With particles still alive playing_ stays set, and Simulate clears it once they have expired.
  if (particles_.empty()) playing_ = false;
  if (withChildren)
    for (ParticleSystem* ps : GetComponentsInChildren<ParticleSystem>(true))
      if (ps != this) ps->Stop(false, clear);
}

void ParticleSystem::Clear() { particles_.clear(); }

void ParticleSystem::Emit(int count) {
  for (int i = 0; i < count; ++i) EmitOne();
}

void ParticleSystem::EmitOne() {
  if (static_cast<int>(particles_.size()) >= maxParticles) return;
  Transform* t = transform();
  Vector3 localDir, localPos;
  if (shape == ParticleShape::Sphere) {
    // Uniform direction on the sphere; position uniform in its volume.
    float z = Random01() * 2.0f - 1.0f, a = Random01() * 2.0f * Mathf::PI;
    float r = std::sqrt(std::max(0.0f, 1.0f - z * z));
    localDir = {r * std::cos(a), r * std::sin(a), z};
    // Volume grows with the cube of the radius, so the cube root evens out the density: a draw of
    // 0.125 gives 0.5, putting an eighth of the particles within half the radius.
    localPos = localDir * (shapeRadius * std::cbrt(Random01()));
  } else {
    // A point on the base disc; the direction opens outwards with the distance from the axis.
    float a = Random01() * 2.0f * Mathf::PI, d = std::sqrt(Random01());
    Vector3 radial{std::cos(a), std::sin(a), 0};
    localPos = radial * (shapeRadius * d);
    // The tilt grows with d: at d = 0.5 and a shapeAngle of 25 the particle leaves at 12.5 degrees
    // from the axis.
    float tilt = shapeAngle * Mathf::Deg2Rad * d;
    localDir = Vector3{radial.x * std::sin(tilt), radial.y * std::sin(tilt), std::cos(tilt)};
  }
  Particle p;
  p.position = t->TransformPoint(localPos);
  p.velocity = t->TransformDirection(localDir).normalized() * startSpeed;
  // The floor keeps Simulate from dividing age by zero.
  p.lifetime = std::max(startLifetime, 1e-4f);
  p.startSize = startSize;
  p.size = startSize * Evaluate(sizeOverLifetime, 0.0f);
  p.startColor = startColor;
  p.color = startColor * Evaluate(colorOverLifetime, 0.0f);
  particles_.push_back(p);
}

void ParticleSystem::Simulate(float dt) {
  if (dt <= 0.0f) return;
  // Age and move what is alive.
  const Vector3 g = Vector3{0, -kGravity, 0} * gravityModifier;
  for (Particle& p : particles_) {
    p.age += dt;
    p.velocity += g * dt;
    p.position += p.velocity * dt;
    float life = Mathf::Clamp01(p.age / p.lifetime);
    p.size = p.startSize * Evaluate(sizeOverLifetime, life);
    p.color = p.startColor * Evaluate(colorOverLifetime, life);
  }
  // Expired particles go before emission, so their places count as free under maxParticles in the
  // same step.
  particles_.erase(std::remove_if(particles_.begin(), particles_.end(),
                                  [](const Particle& p) { return p.age >= p.lifetime; }),
                   particles_.end());
  // Without a positive duration the loop below could not advance time, so the due bursts fire once
  // and emission ends.
  if (emitting_ && duration <= 0.0f) {
    for (const ParticleBurst& b : bursts)
      if (b.time <= 0.0f) Emit(b.count);
    emitting_ = false;
  }
  // Walk the step cycle by cycle so a long step still fires every burst it passes.
  float remaining = dt;
  while (emitting_ && remaining > 0.0f) {
    float step = std::min(remaining, duration - time_);
    float from = time_, to = time_ + step;
    // The range includes from but not to, so a burst on the border of two steps fires once. With
    // duration 5, time_ 4.9 and dt 0.3, a looping system covers 4.9 to 5, then 0 to 0.2.
    for (const ParticleBurst& b : bursts)
      if (b.time >= from && b.time < to) Emit(b.count);
    // The fraction carries over: at rate 10 and steps of 0.016 each adds 0.16, so the seventh
    // reaches 1.12, emits one and keeps 0.12.
    emitCarry_ += rateOverTime * step;
    int n = static_cast<int>(emitCarry_);
    emitCarry_ -= static_cast<float>(n);
    Emit(n);
    time_ = to;
    remaining -= step;
    if (time_ >= duration) {
      if (looping)
        time_ = 0.0f;
      else
        emitting_ = false;
    }
  }
  if (!emitting_ && particles_.empty()) playing_ = false;
}

namespace {
// Piecewise-linear through keys sorted by time, held flat before the first and after the last.
template <class Key, class V, class Lerp>
V Interpolate(const std::vector<Key>& keys, float t, V Key::*value, Lerp lerp) {
  // Needs at least one key; both Evaluate overloads return early for an empty list.
  if (t <= keys.front().time) return keys.front().*value;
  for (size_t i = 1; i < keys.size(); ++i) {
    if (t <= keys[i].time) {
      const Key& a = keys[i - 1];
      const Key& b = keys[i];
      float span = b.time - a.time;
      return span > 0.0f ? lerp(a.*value, b.*value, (t - a.time) / span) : b.*value;
    }
  }
  return keys.back().*value;
}
}  // namespace

float ParticleSystem::Evaluate(const std::vector<CurveKey>& curve, float t) {
  if (curve.empty()) return 1.0f;
  return Interpolate(curve, t, &CurveKey::value, Mathf::LerpUnclamped);
}

Color ParticleSystem::Evaluate(const std::vector<ColorKey>& gradient, float t) {
  if (gradient.empty()) return Color::white();
  return Interpolate(gradient, t, &ColorKey::color, Color::Lerp);
}

void ParticleSystem::Awake() {
  if (playOnAwake) Play(false);
}

void ParticleSystem::OnEnable() { Enabled().push_back(this); }

void ParticleSystem::OnDisable() {
  auto& v = Enabled();
  v.erase(std::remove_if(v.begin(), v.end(),
                         [this](const Ref<ParticleSystem>& s) { return !s || s.get() == this; }),
          v.end());
}

void ParticleSystem::Update() { Simulate(Time::deltaTime()); }

std::vector<ParticleSystem*> ParticleSystem::enabledSystems() {
  std::vector<ParticleSystem*> out;
  for (const auto& s : Enabled())
    if (s) out.push_back(s.get());
  return out;
}

}  // namespace engine
