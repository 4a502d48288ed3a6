// How each body of the scene looks and how big it is: the star's size and tint, the slot bodies by
// kind, the cloud tints. Plain tables and arithmetic, no GL calls, so they are tested without a
// context.
#pragma once

#include <optional>

#include "orvane/render/textures.h"

namespace orvane {

// Every sphere of the scene is drawn at this many steps around (and half as many bands).
constexpr int kSphereResolution = 100;

struct Rgba {
  float r = 0.0f;
  float g = 0.0f;
  float b = 0.0f;
  float a = 0.0f;
};

// Scene units (orbit rings are 3.0 apart): 1.0 at about 0.01 solar radii, 2.0 at 1000.
double starSphereRadius(double radiusVsSol);

struct BodyRadii {
  double body = 0.0;   // the textured body sphere
  double cloud = 0.0;  // the cloud layer; inside the body (and hidden) below a radius of 1600
};

// From the circumference mantissa x 10^exponent (in the unit of the circumference).
BodyRadii bodyRadii(double circumferenceMantissa, int circumferenceExponent);

// The tint of the star's texture by colour index 0..16; none for any other index, which leaves
// the star in whatever colour is current.
std::optional<Rgba> starColour(int colourIndex);

// The tint of the additive cloud pass, for an atmosphere code above 0.
Rgba cloudTint(int atmosphere);

struct BodyLook {
  // The image whose texture is bound; none keeps the texture bound last.
  std::optional<TextureImage> texture;
  Rgba colour;
  bool canHaveClouds = false;  // rock planets with an atmosphere, while clouds are on
};

// The body drawn for a satellite type; none for an empty orbit or an unknown type (nothing is
// drawn, nothing is bound, no colour is set).
std::optional<BodyLook> bodyLook(int satelliteType);

}  // namespace orvane
