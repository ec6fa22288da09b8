#include "engine/core/Debug.h"

#include <cstdio>

namespace engine {
namespace {
Debug::Sink& SinkRef() {
  static Debug::Sink sink;
  return sink;
}
}  // namespace

void Debug::Write(LogLevel level, const std::string& message) {
  if (auto& sink = SinkRef()) {
    sink(level, message);
    return;
  }
  const char* tag =
      level == LogLevel::Error ? "error: " : (level == LogLevel::Warning ? "warning: " : "");
  std::fprintf(stderr, "%s%s\n", tag, message.c_str());
}

Debug::Sink Debug::SetSink(Sink sink) {
  Sink old = std::move(SinkRef());
  SinkRef() = std::move(sink);
  return old;
}

void Debug::DrawLine(Vector3 a, Vector3 b, Color c) {
  if (gizmosEnabled_) gizmos_.push_back({Gizmo::Kind::Line, a, b, c});
}
void Debug::DrawSphere(Vector3 center, float r, Color c) {
  if (gizmosEnabled_) gizmos_.push_back({Gizmo::Kind::Sphere, center, {r, 0, 0}, c});
}
void Debug::DrawWireSphere(Vector3 center, float r, Color c) {
  if (gizmosEnabled_) gizmos_.push_back({Gizmo::Kind::WireSphere, center, {r, 0, 0}, c});
}
void Debug::DrawBox(Vector3 center, Vector3 size, Color c) {
  if (gizmosEnabled_) gizmos_.push_back({Gizmo::Kind::Box, center, size, c});
}
void Debug::DrawWireBox(Vector3 center, Vector3 size, Color c) {
  if (gizmosEnabled_) gizmos_.push_back({Gizmo::Kind::WireBox, center, size, c});
}

}  // namespace engine
