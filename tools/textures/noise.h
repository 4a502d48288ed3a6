// Seeded 3D gradient noise and the plain arithmetic the texture maker builds on. Only +, -, *, /,
// sqrt and floor are used (all exact or correctly rounded in IEEE double), so the images come out
// byte for byte the same on every machine and with every C library.
#pragma once

#include <array>
#include <cstdint>

namespace orvane::textures {

struct Vec3 {
  double x = 0, y = 0, z = 0;
};

inline Vec3 operator+(Vec3 a, Vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
inline Vec3 operator*(Vec3 a, double k) { return {a.x * k, a.y * k, a.z * k}; }

// sin and cos from a fixed series, for angles within a few turns of 0 (|angle| < 100).
double fixedSin(double angle);
double fixedCos(double angle);

constexpr double kPi = 3.14159265358979323846;

double clamp01(double v);
// v in [0, 1] as a byte, rounded to the nearest.
std::uint8_t toByte(double v);
double smoothstep(double edge0, double edge1, double v);
double mix(double a, double b, double t);

// Gradient noise in [-1, 1] (about), continuous and smooth in all three coordinates, so sampling it
// on the unit sphere gives a texture without seam or pole artefacts.
class GradientNoise {
 public:
  explicit GradientNoise(std::uint64_t seed);

  double operator()(Vec3 p) const;

  // Sum of `octaves` layers, each at twice the frequency and `gain` times the amplitude of the
  // one before, scaled back to about [-1, 1].
  double fractal(Vec3 p, int octaves, double gain = 0.5) const;

  // Like fractal, but of |noise|: sharp creases where the noise crosses zero, in [0, 1] (about).
  double turbulence(Vec3 p, int octaves, double gain = 0.5) const;

 private:
  int hash(int x, int y, int z) const;

  std::array<std::uint8_t, 512> permutation_{};
};

}  // namespace orvane::textures
