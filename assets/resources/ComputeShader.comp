#version 430
// Bends the vertices of a straight base layout (x, y across the branch, z along it) onto a
// branch's samples. One invocation per vertex: each walks the vertices i, i + 1024 × 64, ... so
// a dispatch of 1024 groups bends a layout of any size.
layout(local_size_x = 64) in;

// 9 floats per sample: position xyz, rotation xyzw, distance, scale.
layout(std430) readonly buffer SplineStruct { float splineData[]; };
layout(std430) readonly buffer InputStruct { float inputVertices[]; };   // xyz per vertex
layout(std430) buffer OutputStruct { float outputVertices[]; };          // xyz per vertex

uniform int SplineVerticesCount;
uniform int MeshTrim;  // 0 none, 1 left, 2 right, 3 both

float Distance(int k) { return splineData[9 * k + 7]; }
vec3 Position(int k) { return vec3(splineData[9 * k], splineData[9 * k + 1], splineData[9 * k + 2]); }
vec4 Rotation(int k) {
  return vec4(splineData[9 * k + 3], splineData[9 * k + 4], splineData[9 * k + 5], splineData[9 * k + 6]);
}

// The last segment k in 0 .. n - 2 whose start distance is at most z, 0 when there is none.
// Samples lie about evenly along a branch, so the guess from z / length is at or next to the
// answer: galloping away from it brackets the answer in a step or two (a few more where the
// sampling is uneven), and a binary search inside the bracket makes it exact. Every loop is a
// bounded for loop with breaks: a while loop with a compound condition is miscompiled by some
// drivers.
int Segment(int n, float z, float len) {
  if (!(Distance(0) <= z)) return 0;
  int last = n - 2;
  int k = 0;
  if (len > 0.0) k = int(min(z / len, 1.0) * float(n - 1));
  k = clamp(k, 0, last);
  int lo = 0;     // Distance(lo) <= z
  int hi = last;  // the answer is at most hi
  int step = 1;
  if (Distance(k) <= z) {
    lo = k;
    for (int i = 0; i < 32; ++i) {
      int probe = lo + step;
      if (probe > last) break;
      if (!(Distance(probe) <= z)) {
        hi = probe - 1;
        break;
      }
      lo = probe;
      step *= 2;
    }
  } else {
    hi = k - 1;
    for (int i = 0; i < 32; ++i) {
      int probe = hi - step + 1;
      if (probe <= 0) break;
      if (Distance(probe) <= z) {
        lo = probe;
        break;
      }
      hi = probe - 1;
      step *= 2;
    }
  }
  for (int i = 0; i < 32; ++i) {
    if (lo >= hi) break;
    int mid = (lo + hi + 1) / 2;
    if (Distance(mid) <= z) lo = mid;
    else hi = mid - 1;
  }
  return lo;
}

vec3 Rotate(vec4 q, vec3 v) {
  vec3 t = cross(q.xyz, v) * 2.0;
  return v + t * q.w + cross(q.xyz, t);
}

void main() {
  int n = SplineVerticesCount;
  if (n < 2) return;
  float len = Distance(n - 1);
  uint count = uint(inputVertices.length() / 3);
  uint stride = gl_NumWorkGroups.x * gl_WorkGroupSize.x;
  for (uint i = gl_GlobalInvocationID.x; i < count; i += stride) {
    vec3 v = vec3(inputVertices[3 * i], inputVertices[3 * i + 1], inputVertices[3 * i + 2]);
    float z = v.z;
    float e = 0.0;
    if (z < 0.0 && (MeshTrim == 0 || MeshTrim == 1)) e = z;
    if (z > len && (MeshTrim == 0 || MeshTrim == 2)) e = z - len;

    int j = Segment(n, z, len);
    float d0 = Distance(j);
    float d1 = Distance(j + 1);
    float t = d1 == d0 ? 0.0 : clamp((z - d0) / (d1 - d0), 0.0, 1.0);
    vec3 p0 = Position(j);
    vec3 b = p0 + (Position(j + 1) - p0) * t;
    vec4 q0 = Rotation(j);
    vec4 q1 = Rotation(j + 1);
    if (dot(q0, q1) < 0.0) q1 = -q1;
    vec4 q = q0 + (q1 - q0) * t;
    float m = sqrt(dot(q, q));
    q = m < 1e-30 ? vec4(0.0, 0.0, 0.0, 1.0) : q / m;
    float s = splineData[9 * j + 8];
    vec3 r = b + Rotate(q, vec3(v.x * s, v.y * s, e * s));
    outputVertices[3 * i] = r.x;
    outputVertices[3 * i + 1] = r.y;
    outputVertices[3 * i + 2] = r.z;
  }
}
