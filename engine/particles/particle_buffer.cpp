#include "engine/particles/particle_buffer.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace engine {

void ParticleBuffer::Clear() {
  Truncate(0);
}

void ParticleBuffer::Truncate(int32_t count) {
  const auto n = static_cast<size_t>(std::max(0, std::min(count, size())));
  for (auto* column : {&px, &py, &pz, &vx, &vy, &vz, &remaining, &lifetime, &sx, &sy, &sz})
    column->resize(n);
  color.resize(n);
  seed.resize(n);
}

void ParticleBuffer::Append(const Particle& p) {
  px.push_back(p.position.x);
  py.push_back(p.position.y);
  pz.push_back(p.position.z);
  vx.push_back(p.velocity.x);
  vy.push_back(p.velocity.y);
  vz.push_back(p.velocity.z);
  remaining.push_back(p.remainingLifetime);
  lifetime.push_back(p.startLifetime);
  sx.push_back(p.startSize3D.x);
  sy.push_back(p.startSize3D.y);
  sz.push_back(p.startSize3D.z);
  color.push_back(p.startColor);
  seed.push_back(p.randomSeed);
}

Particle ParticleBuffer::Read(int32_t i) const {
  Particle p;
  p.position = {px[i], py[i], pz[i]};
  p.velocity = {vx[i], vy[i], vz[i]};
  p.remainingLifetime = remaining[i];
  p.startLifetime = lifetime[i];
  p.startSize3D = {sx[i], sy[i], sz[i]};
  p.startColor = color[i];
  p.randomSeed = seed[i];
  return p;
}

void ParticleBuffer::Write(int32_t i, const Particle& p) {
  px[i] = p.position.x;
  py[i] = p.position.y;
  pz[i] = p.position.z;
  vx[i] = p.velocity.x;
  vy[i] = p.velocity.y;
  vz[i] = p.velocity.z;
  remaining[i] = p.remainingLifetime;
  lifetime[i] = p.startLifetime;
  sx[i] = p.startSize3D.x;
  sy[i] = p.startSize3D.y;
  sz[i] = p.startSize3D.z;
  color[i] = p.startColor;
  seed[i] = p.randomSeed;
}

namespace {

// Restrict-qualified parameters (not locals) are what lets the compiler vectorise the loop.
int32_t AdvanceColumns(int32_t count, float dt, float gx, float gy, float gz, float* __restrict x,
                       float* __restrict y, float* __restrict z, float* __restrict u,
                       float* __restrict v, float* __restrict w, float* __restrict r) {
  int32_t ended = 0;
  for (int32_t i = 0; i < count; ++i) {
    // Only the part of the frame the particle still lived moves it, so a particle kept after
    // its end rests exactly where its lifetime took it.
    const float left = r[i];
    float lived = left < dt ? left : dt;
    lived = lived > 0.0f ? lived : 0.0f;
    x[i] += u[i] * lived;
    y[i] += v[i] * lived;
    z[i] += w[i] * lived;
    u[i] += gx * lived;
    v[i] += gy * lived;
    w[i] += gz * lived;
    const float after = left - lived;
    r[i] = after;
    ended += after <= 0.0f;
  }
  return ended;
}

}  // namespace

bool ParticleBuffer::Advance(float dt, const Vector3& gravity, int32_t count) {
  return AdvanceColumns(count, dt, gravity.x, gravity.y, gravity.z, px.data(), py.data(), pz.data(),
                        vx.data(), vy.data(), vz.data(), remaining.data()) > 0;
}

void ParticleBuffer::RemoveExpired() {
  const int32_t n = size();
  int32_t first = 0;
  while (first < n && remaining[first] > 0.0f)
    ++first;
  if (first == n) return;
  // The kept particles after the first removed one, as runs: particles end roughly in birth
  // order, so there are few runs and each column moves by a handful of block copies.
  std::vector<std::pair<int32_t, int32_t>> runs;
  for (int32_t i = first; i < n;) {
    while (i < n && remaining[i] <= 0.0f)
      ++i;
    const int32_t begin = i;
    while (i < n && remaining[i] > 0.0f)
      ++i;
    if (i > begin) runs.emplace_back(begin, i);
  }
  int32_t kept = first;
  const auto compact = [&](auto& column) {
    int32_t to = first;
    for (const auto& [begin, end] : runs) {
      std::memmove(column.data() + to, column.data() + begin,
                   static_cast<size_t>(end - begin) * sizeof(column[0]));
      to += end - begin;
    }
    kept = to;
  };
  for (auto* column : {&px, &py, &pz, &vx, &vy, &vz, &remaining, &lifetime, &sx, &sy, &sz})
    compact(*column);
  compact(color);
  compact(seed);
  Truncate(kept);
}

}  // namespace engine
