// The look tables of the scene's bodies. The colour values go to glColor4f as they are, so they
// are floats here.
#include "bodies.h"

#include <array>
#include <cmath>

#include "orvane/generation/planet.h"
#include "orvane/generation/star_colour.h"

namespace orvane {
namespace {

constexpr double kTwoPi = 6.283185307179586;

struct CloudTintRow {
  int atmosphere;
  Rgba tint;
};

constexpr std::array<CloudTintRow, 3> kCloudTints{{
    {2, {0.78f, 0.36f, 0.18f, 1.0f}},  // toxic trace metals and gases
    {3, {0.9f, 0.93f, 0.98f, 1.0f}},   // exceedingly thin
    {4, {0.3f, 0.85f, 0.23f, 1.0f}},   // predominantly chlorine
}};
constexpr Rgba kOtherCloudTint{0.9f, 0.9f, 0.98f, 1.0f};

struct BodyRow {
  bool drawn;
  BodyLook look;
};

// By satellite type. An undetermined slot binds nothing, so it shows the texture bound last.
constexpr std::array<BodyRow, 5> kBodies{{
    {true, {TextureImage::Venus, {1.0f, 0.0f, 1.0f, 0.9f}, false}},       // asteroid field
    {true, {TextureImage::Venus, {0.71f, 0.43f, 0.11f, 1.0f}, true}},     // rock planet
    {true, {TextureImage::Jupiter, {0.94f, 0.75f, 0.52f, 0.9f}, false}},  // gas giant
    {false, {}},                                                          // empty orbit
    {true, {std::nullopt, {0.0f, 0.0f, 1.0f, 0.9f}, false}},              // undetermined
}};
static_assert(AsteroidField == 0 && Undetermined == 4, "kBodies is indexed by satellite type");

}  // namespace

double starSphereRadius(double radiusVsSol) {
  return (radiusVsSol * 431852 - 4318) * 1.0 / 431847682 + 1.0;
}

BodyRadii bodyRadii(double circumferenceMantissa, int circumferenceExponent) {
  const double radius = circumferenceMantissa * std::pow(10.0, circumferenceExponent) / kTwoPi;
  return {(radius - 1600) * 0.97 / 138400 + 0.15, (radius - 1600) * 1.2 / 138400 + 0.15};
}

std::optional<Rgba> starColour(int colourIndex) {
  const std::optional<StarRgb> rgb = starRgb(colourIndex);
  if (!rgb) return std::nullopt;
  return Rgba{rgb->r, rgb->g, rgb->b, 0.9f};
}

Rgba cloudTint(int atmosphere) {
  for (const CloudTintRow& row : kCloudTints) {
    if (row.atmosphere == atmosphere) return row.tint;
  }
  return kOtherCloudTint;
}

std::optional<BodyLook> bodyLook(int satelliteType) {
  if (satelliteType < 0 || satelliteType >= static_cast<int>(kBodies.size())) return std::nullopt;
  const BodyRow& row = kBodies[static_cast<size_t>(satelliteType)];
  if (!row.drawn) return std::nullopt;
  return row.look;
}

}  // namespace orvane
