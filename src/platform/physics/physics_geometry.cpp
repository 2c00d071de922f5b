// Closed-form bounds, overlap tests and ray hits for boxes, spheres and capsules. Rays and
// shapes are taken into the shape's own frame first, so a ray along a 1200-long box is as
// exact as one across a small one.
#include "platform/physics/physics_geometry.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace lw::physics_detail {

namespace {

using Shape = Collider::Shape;

constexpr float kParallel = 1e-6f;  // SAT: keeps near-parallel edge axes from going to zero

glm::vec3 Absolute(const glm::mat3& r, const glm::vec3& v) {
  return glm::abs(r[0]) * v.x + glm::abs(r[1]) * v.y + glm::abs(r[2]) * v.z;
}

// The capsule's segment end points in world space.
void Segment(const ShapeDesc& s, const Placement& at, glm::vec3& p, glm::vec3& q) {
  const glm::vec3 d = at.rot[s.axis] * s.halfLine;
  p = at.pos - d;
  q = at.pos + d;
}

glm::vec3 ClosestOnSegment(const glm::vec3& p, const glm::vec3& q, const glm::vec3& x) {
  const glm::vec3 d = q - p;
  const float dd = glm::dot(d, d);
  if (dd <= 0) return p;
  return p + d * std::clamp(glm::dot(x - p, d) / dd, 0.0f, 1.0f);
}

// Squared distance between segments p1q1 and p2q2 (closest points of two segments).
float SegmentSegment2(const glm::vec3& p1, const glm::vec3& q1, const glm::vec3& p2,
                      const glm::vec3& q2) {
  const glm::vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
  const float a = glm::dot(d1, d1), e = glm::dot(d2, d2), f = glm::dot(d2, r);
  float s = 0, t = 0;
  if (a <= 1e-12f && e <= 1e-12f) {
    return glm::dot(r, r);
  }
  if (a <= 1e-12f) {
    t = std::clamp(f / e, 0.0f, 1.0f);
  } else {
    const float c = glm::dot(d1, r);
    if (e <= 1e-12f) {
      s = std::clamp(-c / a, 0.0f, 1.0f);
    } else {
      const float b = glm::dot(d1, d2);
      const float denom = a * e - b * b;
      s = denom > 0 ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
      t = (b * s + f) / e;
      if (t < 0) {
        t = 0;
        s = std::clamp(-c / a, 0.0f, 1.0f);
      } else if (t > 1) {
        t = 1;
        s = std::clamp((b - c) / a, 0.0f, 1.0f);
      }
    }
  }
  const glm::vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
  return glm::dot(diff, diff);
}

bool BoxBox(const ShapeDesc& a, const Placement& pa, const ShapeDesc& b, const Placement& pb) {
  // Separating axes: the 3 + 3 face normals and the 9 edge cross products.
  float r[3][3], ar[3][3];
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j < 3; ++j) {
      r[i][j] = glm::dot(pa.rot[i], pb.rot[j]);
      ar[i][j] = std::abs(r[i][j]) + kParallel;
    }
  }
  const glm::vec3 d = pb.pos - pa.pos;
  const float t[3] = {glm::dot(d, pa.rot[0]), glm::dot(d, pa.rot[1]), glm::dot(d, pa.rot[2])};
  const glm::vec3& ea = a.half;
  const glm::vec3& eb = b.half;
  for (int i = 0; i < 3; ++i) {
    const float rb = eb[0] * ar[i][0] + eb[1] * ar[i][1] + eb[2] * ar[i][2];
    if (std::abs(t[i]) > ea[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const float ra = ea[0] * ar[0][j] + ea[1] * ar[1][j] + ea[2] * ar[2][j];
    const float tj = t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j];
    if (std::abs(tj) > ra + eb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const float ra = ea[i1] * ar[i2][j] + ea[i2] * ar[i1][j];
      const float rb = eb[j1] * ar[i][j2] + eb[j2] * ar[i][j1];
      const float tij = t[i2] * r[i1][j] - t[i1] * r[i2][j];
      if (std::abs(tij) > ra + rb) return false;
    }
  }
  return true;
}

// Squared distance from a world point to a box.
float PointBox2(const glm::vec3& x, const ShapeDesc& box, const Placement& at) {
  const glm::vec3 local = glm::transpose(at.rot) * (x - at.pos);
  const glm::vec3 q = glm::clamp(local, -box.half, box.half);
  const glm::vec3 d = local - q;
  return glm::dot(d, d);
}

bool Ordered(const ShapeDesc& a, const Placement& pa, const ShapeDesc& b, const Placement& pb) {
  // a.type <= b.type: Box < Sphere < Capsule.
  if (a.type == Shape::Box) {
    if (b.type == Shape::Box) return BoxBox(a, pa, b, pb);
    const float r = b.radius;
    return PointBox2(pb.pos, a, pa) <= r * r;  // sphere (capsules go to GJK)
  }
  if (a.type == Shape::Sphere) {
    const float r = a.radius + b.radius;
    if (b.type == Shape::Sphere) {
      const glm::vec3 d = pb.pos - pa.pos;
      return glm::dot(d, d) <= r * r;
    }
    glm::vec3 p, q;
    Segment(b, pb, p, q);
    const glm::vec3 d = pa.pos - ClosestOnSegment(p, q, pa.pos);
    return glm::dot(d, d) <= r * r;
  }
  glm::vec3 p1, q1, p2, q2;
  Segment(a, pa, p1, q1);
  Segment(b, pb, p2, q2);
  const float r = a.radius + b.radius;
  return SegmentSegment2(p1, q1, p2, q2) <= r * r;
}

// Entry of a ray (local frame) into a sphere of radius r about c; false from inside.
bool RaySphere(const glm::vec3& o, const glm::vec3& d, const glm::vec3& c, float r, float& t) {
  const glm::vec3 m = o - c;
  const float b = glm::dot(m, d);
  const float cc = glm::dot(m, m) - r * r;
  if (cc < 0) return false;  // starts inside
  if (b > 0) return false;   // outside and heading away
  const float disc = b * b - cc;
  if (disc <= 0) return false;
  t = std::max(0.0f, -b - std::sqrt(disc));
  return true;
}

bool RayBox(const ShapeDesc& s, const glm::vec3& o, const glm::vec3& d, float maxT, float& t,
            glm::vec3& normal) {
  float enter = -std::numeric_limits<float>::infinity();
  float exit = std::numeric_limits<float>::infinity();
  int axis = -1;
  float sign = 0;
  for (int i = 0; i < 3; ++i) {
    const float h = s.half[i];
    if (std::abs(d[i]) < 1e-12f) {
      // Parallel to this pair of faces: inside the slab or no hit. A ray along a face
      // counts as inside, so one along the seam of two boxes laid end to end hits.
      if (o[i] < -h || o[i] > h) return false;
      continue;
    }
    const float inv = 1.0f / d[i];
    float t0 = (-h - o[i]) * inv;
    float t1 = (h - o[i]) * inv;
    float faceSign = -1;  // entering through the -h face
    if (t0 > t1) {
      std::swap(t0, t1);
      faceSign = 1;
    }
    if (t0 > enter) {
      enter = t0;
      axis = i;
      sign = faceSign;
    }
    exit = std::min(exit, t1);
    if (enter > exit) return false;
  }
  if (axis < 0 || enter < 0 || enter > maxT || enter >= exit) return false;
  t = enter;
  normal = glm::vec3(0.0f);
  normal[axis] = sign;
  return true;
}

bool RayCapsule(const ShapeDesc& s, const glm::vec3& o, const glm::vec3& d, float maxT, float& t,
                glm::vec3& normal) {
  const int k = s.axis, u = (k + 1) % 3, v = (k + 2) % 3;
  const float r = s.radius, L = s.halfLine;
  // Starting inside (or on) the capsule is no hit.
  {
    glm::vec3 c(0.0f);
    c[k] = std::clamp(o[k], -L, L);
    const glm::vec3 m = o - c;
    if (glm::dot(m, m) < r * r) return false;
  }
  float best = std::numeric_limits<float>::infinity();
  glm::vec3 bestNormal(0.0f);
  // The side: (o_u + t d_u)^2 + (o_v + t d_v)^2 = r^2 with |axial| <= L.
  const float a = d[u] * d[u] + d[v] * d[v];
  if (a > 1e-12f) {
    const float b = o[u] * d[u] + o[v] * d[v];
    const float c = o[u] * o[u] + o[v] * o[v] - r * r;
    const float disc = b * b - a * c;
    if (disc > 0) {
      const float tc = (-b - std::sqrt(disc)) / a;
      const float axial = o[k] + tc * d[k];
      if (tc >= 0 && std::abs(axial) <= L) {
        best = tc;
        bestNormal = glm::vec3(0.0f);
        bestNormal[u] = (o[u] + tc * d[u]) / r;
        bestNormal[v] = (o[v] + tc * d[v]) / r;
      }
    }
  }
  // The caps: only the halves beyond the segment's ends are the capsule's surface.
  for (float end : {-L, L}) {
    glm::vec3 c(0.0f);
    c[k] = end;
    float tc = 0;
    if (!RaySphere(o, d, c, r, tc) || tc >= best) continue;
    const glm::vec3 p = o + d * tc;
    if (end < 0 ? p[k] > end : p[k] < end) continue;
    best = tc;
    bestNormal = (p - c) / r;
  }
  if (!(best <= maxT)) return false;
  t = best;
  normal = bestNormal;
  return true;
}

}  // namespace

Aabb BoundsOf(const ShapeDesc& s, const Placement& at) {
  glm::vec3 half(0.0f);
  switch (s.type) {
    case Shape::Box:
      half = Absolute(at.rot, s.half);
      break;
    case Shape::Sphere:
      half = glm::vec3(s.radius);
      break;
    case Shape::Capsule:
      half = glm::abs(at.rot[s.axis]) * s.halfLine + glm::vec3(s.radius);
      break;
  }
  return {at.pos - half, at.pos + half};
}

Overlap TestOverlap(const ShapeDesc& a, const Placement& pa, const ShapeDesc& b,
                    const Placement& pb) {
  const bool swap = static_cast<int>(a.type) > static_cast<int>(b.type);
  const ShapeDesc& x = swap ? b : a;
  const ShapeDesc& y = swap ? a : b;
  if (x.type == Shape::Box && y.type == Shape::Capsule) return Overlap::Unknown;
  const bool hit = swap ? Ordered(b, pb, a, pa) : Ordered(a, pa, b, pb);
  return hit ? Overlap::Yes : Overlap::No;
}

bool RayShape(const ShapeDesc& s, const Placement& at, const glm::vec3& origin,
              const glm::vec3& dir, float maxT, float& t, glm::vec3& normal) {
  const glm::mat3 inv = glm::transpose(at.rot);
  const glm::vec3 o = inv * (origin - at.pos);
  const glm::vec3 d = inv * dir;
  glm::vec3 n(0.0f);
  bool hit = false;
  switch (s.type) {
    case Shape::Box:
      hit = RayBox(s, o, d, maxT, t, n);
      break;
    case Shape::Sphere:
      hit = RaySphere(o, d, glm::vec3(0.0f), s.radius, t) && t <= maxT;
      if (hit) n = (o + d * t) / s.radius;
      break;
    case Shape::Capsule:
      hit = RayCapsule(s, o, d, maxT, t, n);
      break;
  }
  if (hit) normal = at.rot * n;
  return hit;
}

}  // namespace lw::physics_detail
