#include "noise.h"

#include <cmath>

namespace orvane::textures {
namespace {

// splitmix64: a fixed, well-mixed integer sequence for the permutation shuffle.
std::uint64_t nextRandom(std::uint64_t& state) {
  state += 0x9e3779b97f4a7c15ULL;
  std::uint64_t z = state;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
  z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
  return z ^ (z >> 31);
}

double fade(double t) { return t * t * t * (t * (t * 6.0 - 15.0) + 10.0); }

// The twelve cube-edge directions (four repeated to make sixteen) as gradients. A table rather
// than a switch: the branch on a random hash is mispredicted half the time.
struct Gradient {
  double x, y, z;
};
constexpr Gradient kGradients[16] = {
    {1, 1, 0}, {-1, 1, 0}, {1, -1, 0}, {-1, -1, 0}, {1, 0, 1}, {-1, 0, 1}, {1, 0, -1}, {-1, 0, -1},
    {0, 1, 1}, {0, -1, 1}, {0, 1, -1}, {0, -1, -1}, {1, 1, 0}, {0, -1, 1}, {-1, 1, 0}, {0, -1, -1},
};

double gradient(int hash, double x, double y, double z) {
  const Gradient& g = kGradients[hash & 15];
  return g.x * x + g.y * y + g.z * z;
}

// Reduces to [-pi, pi] and sums the Taylor series; the terms are tiny well before the 40th power.
double sinSeries(double angle) {
  const double turns = std::floor(angle / (2.0 * kPi) + 0.5);
  const double x = angle - turns * 2.0 * kPi;
  double term = x;
  double sum = x;
  for (int n = 1; n < 20; ++n) {
    term = -term * x * x / ((2.0 * n) * (2.0 * n + 1.0));
    sum += term;
  }
  return sum;
}

}  // namespace

double fixedSin(double angle) { return sinSeries(angle); }
double fixedCos(double angle) { return sinSeries(angle + kPi / 2.0); }

double clamp01(double v) { return v < 0.0 ? 0.0 : (v > 1.0 ? 1.0 : v); }

std::uint8_t toByte(double v) {
  return static_cast<std::uint8_t>(std::floor(clamp01(v) * 255.0 + 0.5));
}

double smoothstep(double edge0, double edge1, double v) {
  const double t = clamp01((v - edge0) / (edge1 - edge0));
  return t * t * (3.0 - 2.0 * t);
}

double mix(double a, double b, double t) { return a + (b - a) * t; }

GradientNoise::GradientNoise(std::uint64_t seed) {
  std::array<std::uint8_t, 256> order{};
  for (int i = 0; i < 256; ++i) order[i] = static_cast<std::uint8_t>(i);
  std::uint64_t state = seed;
  for (int i = 255; i > 0; --i) {
    const auto j = static_cast<int>(nextRandom(state) % static_cast<std::uint64_t>(i + 1));
    std::swap(order[i], order[j]);
  }
  for (int i = 0; i < 512; ++i) permutation_[i] = order[i & 255];
}

int GradientNoise::hash(int x, int y, int z) const {
  return permutation_[permutation_[permutation_[x & 255] + (y & 255)] + (z & 255)];
}

double GradientNoise::operator()(Vec3 p) const {
  const double fx = std::floor(p.x), fy = std::floor(p.y), fz = std::floor(p.z);
  const int x = static_cast<int>(fx), y = static_cast<int>(fy), z = static_cast<int>(fz);
  const double dx = p.x - fx, dy = p.y - fy, dz = p.z - fz;
  const double u = fade(dx), v = fade(dy), w = fade(dz);

  auto corner = [&](int i, int j, int k) {
    return gradient(hash(x + i, y + j, z + k), dx - i, dy - j, dz - k);
  };
  const double x00 = mix(corner(0, 0, 0), corner(1, 0, 0), u);
  const double x10 = mix(corner(0, 1, 0), corner(1, 1, 0), u);
  const double x01 = mix(corner(0, 0, 1), corner(1, 0, 1), u);
  const double x11 = mix(corner(0, 1, 1), corner(1, 1, 1), u);
  return mix(mix(x00, x10, v), mix(x01, x11, v), w);
}

double GradientNoise::fractal(Vec3 p, int octaves, double gain) const {
  double sum = 0.0, amplitude = 1.0, total = 0.0;
  for (int i = 0; i < octaves; ++i) {
    // Each octave is shifted so that the lattice points of the layers do not line up.
    sum += amplitude * (*this)(p + Vec3{31.7 * i, 17.3 * i, 43.1 * i});
    total += amplitude;
    p = p * 2.0;
    amplitude *= gain;
  }
  return sum / total;
}

double GradientNoise::turbulence(Vec3 p, int octaves, double gain) const {
  double sum = 0.0, amplitude = 1.0, total = 0.0;
  for (int i = 0; i < octaves; ++i) {
    sum += amplitude * std::fabs((*this)(p + Vec3{31.7 * i, 17.3 * i, 43.1 * i}));
    total += amplitude;
    p = p * 2.0;
    amplitude *= gain;
  }
  return sum / total;
}

}  // namespace orvane::textures
