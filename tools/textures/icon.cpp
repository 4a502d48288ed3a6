// The icon is drawn analytically, layer over layer, back to front: the far half of the orbit, the
// sun's glow and disc, the near half of the orbit, then the planet. Each pixel averages a grid of
// samples, so the small sizes stay smooth without a separate design.
#include "icon.h"

#include <algorithm>
#include <cmath>

#include "noise.h"

namespace orvane::textures {
namespace {

// Premultiplied colour, so that layers combine with one "over" and samples average directly.
struct Rgba {
  double r = 0, g = 0, b = 0, a = 0;
};

Rgba over(Rgba top, Rgba under) {
  const double k = 1.0 - top.a;
  return {top.r + under.r * k, top.g + under.g * k, top.b + under.b * k, top.a + under.a * k};
}

Rgba premultiplied(double r, double g, double b, double a) { return {r * a, g * a, b * a, a}; }

double smooth01(double t) {
  t = std::clamp(t, 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// Everything in icon units: (0, 0) bottom left, (1, 1) top right.
constexpr double kCentre = 0.5;
constexpr double kSunRadius = 0.22;
constexpr double kGlowRadius = 0.34;
constexpr double kOrbitA = 0.45;  // semi-axes of the ring before tilting
constexpr double kOrbitB = 0.16;
constexpr double kOrbitTilt = 20.0 * kPi / 180.0;  // anticlockwise
constexpr double kPlanetAngle = 1.78 * kPi;        // on the near half, right of the sun

struct Frame {
  double x = 0, y = 0;  // a point in the ring's own axes
};

Frame ringFrame(double x, double y) {
  const double dx = x - kCentre;
  const double dy = y - kCentre;
  const double c = std::cos(kOrbitTilt);
  const double s = std::sin(kOrbitTilt);
  return {dx * c + dy * s, -dx * s + dy * c};
}

void planetCentre(double& x, double& y) {
  const double rx = kOrbitA * std::cos(kPlanetAngle);
  const double ry = kOrbitB * std::sin(kPlanetAngle);
  const double c = std::cos(kOrbitTilt);
  const double s = std::sin(kOrbitTilt);
  x = kCentre + rx * c - ry * s;
  y = kCentre + rx * s + ry * c;
}

// The ring's stroke at (x, y), for the near (in front of the sun) or far half only. `halfWidth`
// in icon units; small icons get a wider stroke so the ring does not vanish.
Rgba ring(double x, double y, bool nearHalf, double halfWidth) {
  const Frame f = ringFrame(x, y);
  if ((f.y < 0) != nearHalf) return {};
  const double a2 = kOrbitA * kOrbitA;
  const double b2 = kOrbitB * kOrbitB;
  const double value = f.x * f.x / a2 + f.y * f.y / b2 - 1.0;
  const double gx = 2.0 * f.x / a2;
  const double gy = 2.0 * f.y / b2;
  // First-order distance to the ellipse: exact enough for a thin stroke.
  const double distance = std::abs(value) / std::max(std::hypot(gx, gy), 1e-9);
  if (distance > halfWidth) return {};
  return premultiplied(0.70, 0.80, 0.95, nearHalf ? 0.95 : 0.75);
}

Rgba glow(double x, double y) {
  const double r = std::hypot(x - kCentre, y - kCentre);
  if (r >= kGlowRadius || r <= kSunRadius * 0.9) return {};
  const double t = 1.0 - (r - kSunRadius * 0.9) / (kGlowRadius - kSunRadius * 0.9);
  return premultiplied(1.0, 0.62, 0.18, 0.55 * t * t);
}

Rgba sun(double x, double y) {
  const double r = std::hypot(x - kCentre, y - kCentre) / kSunRadius;
  if (r > 1.0) return {};
  // Hot white-yellow core to an orange limb, darkened towards the edge as a real star's disc is.
  const double limb = std::sqrt(1.0 - r * r);
  const double t = smooth01(r);
  const double dark = 0.55 + 0.45 * limb;
  return premultiplied((1.0 - 0.02 * t) * dark + 0.05, (0.96 - 0.40 * t) * dark,
                       (0.70 - 0.62 * t) * dark, 1.0);
}

Rgba planet(double x, double y, double radius) {
  double px = 0, py = 0;
  planetCentre(px, py);
  const double nx = (x - px) / radius;
  const double ny = (y - py) / radius;
  const double r2 = nx * nx + ny * ny;
  if (r2 > 1.0) return {};
  const double nz = std::sqrt(1.0 - r2);
  // Lit from the sun: the light comes from the icon's centre, a little from the front.
  double lx = kCentre - px, ly = kCentre - py, lz = 0.35;
  const double length = std::sqrt(lx * lx + ly * ly + lz * lz);
  lx /= length;
  ly /= length;
  lz /= length;
  const double light = std::max(0.0, nx * lx + ny * ly + nz * lz);
  const double shade = 0.18 + 0.82 * light;
  // A band of land across the ocean, so that the planet reads as a world, not a marble.
  const bool land = std::abs(ny - 0.35 * nx + 0.1) < 0.22;
  const double r = land ? 0.30 : 0.16;
  const double g = land ? 0.62 : 0.42;
  const double b = land ? 0.28 : 0.86;
  return premultiplied(r * shade, g * shade, b * shade, 1.0);
}

Rgba sample(double x, double y, int size) {
  const double pixel = 1.0 / size;
  const double halfWidth = std::max(0.012, 0.6 * pixel);
  const double planetRadius = std::max(0.085, 1.6 * pixel);
  Rgba c = ring(x, y, false, halfWidth);
  c = over(glow(x, y), c);
  c = over(sun(x, y), c);
  c = over(ring(x, y, true, halfWidth), c);
  c = over(planet(x, y, planetRadius), c);
  return c;
}

}  // namespace

IconImage paintIcon(int size) {
  IconImage icon;
  icon.size = size;
  icon.rgba.assign(static_cast<std::size_t>(4) * size * size, 0);
  // More samples where a pixel covers more of the design.
  const int grid = size <= 64 ? 8 : 4;
  for (int row = 0; row < size; ++row) {
    for (int column = 0; column < size; ++column) {
      Rgba sum;
      for (int j = 0; j < grid; ++j) {
        for (int i = 0; i < grid; ++i) {
          const double x = (column + (i + 0.5) / grid) / size;
          const double y = (row + (j + 0.5) / grid) / size;
          const Rgba s = sample(x, y, size);
          sum.r += s.r;
          sum.g += s.g;
          sum.b += s.b;
          sum.a += s.a;
        }
      }
      const double n = static_cast<double>(grid) * grid;
      const double a = sum.a / n;
      std::uint8_t* p = icon.rgba.data() + 4 * (static_cast<std::size_t>(row) * size + column);
      p[3] = toByte(a);
      // A pixel that rounds to fully transparent keeps no colour, which some scalers would
      // otherwise bleed into its neighbours.
      if (p[3] != 0) {
        p[0] = toByte(sum.r / n / a);
        p[1] = toByte(sum.g / n / a);
        p[2] = toByte(sum.b / n / a);
      }
    }
  }
  return icon;
}

}  // namespace orvane::textures
