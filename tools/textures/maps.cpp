// Each map is a function of the point on the unit sphere under a texel, never of the texel's
// column and row, so the texture closes up at s = 0/1 and stays even around the poles.
#include "maps.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>

#include "noise.h"
#include "orvane/image/bmp_writer.h"

namespace orvane::textures {
namespace {

struct Colour {
  double r = 0, g = 0, b = 0;
};

Colour mix(Colour a, Colour b, double t) {
  return {textures::mix(a.r, b.r, t), textures::mix(a.g, b.g, t), textures::mix(a.b, b.b, t)};
}

Colour scale(Colour c, double k) { return {c.r * k, c.g * k, c.b * k}; }

Rgb toRgb(Colour c) { return {toByte(c.r), toByte(c.g), toByte(c.b)}; }

// What a painter knows about a texel: its point on the sphere and its latitude in radians.
struct Texel {
  Vec3 p;
  double latitude = 0;
};

template <typename Painter>
Image paint(int width, int height, Painter painter) {
  Image image(width, height);
  std::vector<double> cosLon(width), sinLon(width);
  for (int x = 0; x < width; ++x) {
    const double longitude = 2.0 * kPi * (x + 0.5) / width;
    cosLon[x] = fixedCos(longitude);
    sinLon[x] = fixedSin(longitude);
  }
  for (int y = 0; y < height; ++y) {
    const double latitude = kPi * ((y + 0.5) / height - 0.5);
    const double ring = fixedCos(latitude);
    const double up = fixedSin(latitude);
    for (int x = 0; x < width; ++x) {
      image.at(x, y) = painter(Texel{{ring * cosLon[x], up, ring * sinLon[x]}, latitude});
    }
  }
  return image;
}

// A lookup along [0, 1] through colour stops, linear between them.
struct Stop {
  double at;
  Colour colour;
};

template <size_t N>
Colour ramp(const Stop (&stops)[N], double v) {
  if (v <= stops[0].at) return stops[0].colour;
  for (size_t i = 1; i < N; ++i) {
    if (v <= stops[i].at) {
      return mix(stops[i - 1].colour, stops[i].colour,
                 (v - stops[i - 1].at) / (stops[i].at - stops[i - 1].at));
    }
  }
  return stops[N - 1].colour;
}

// Moves a point by a smooth noise field, which curls the patterns sampled at the result.
Vec3 warp(const GradientNoise& noise, Vec3 p, double frequency, double strength, int octaves) {
  const Vec3 q = p * frequency;
  return p + Vec3{noise.fractal(q + Vec3{5.2, 1.3, 2.8}, octaves),
                  noise.fractal(q + Vec3{1.7, 9.2, 4.4}, octaves),
                  noise.fractal(q + Vec3{8.3, 2.8, 7.1}, octaves)} *
                 strength;
}

// --- the sun: bright granules parted by darker lanes, a few spots in the two activity belts ---

constexpr Stop kSunStops[] = {
    {0.00, {0.35, 0.16, 0.05}},  // umbra
    {0.45, {0.85, 0.55, 0.22}},  // penumbra
    {0.75, {1.00, 0.87, 0.60}},  // lanes between granules
    {1.00, {1.00, 0.99, 0.93}},  // granule centres
};

Rgb sunTexel(const GradientNoise& noise, const Texel& t) {
  const double lanes = smoothstep(0.0, 0.35, std::fabs(noise.fractal(t.p * 30.0, 2, 0.35)));
  const double fine = noise.fractal(t.p * 110.0, 2);
  const double broad = noise.fractal(t.p * 4.0, 3);
  double v = 0.76 + 0.17 * lanes + 0.04 * fine + 0.06 * broad;

  // Spots keep to mid latitudes, as on a rotating star with a magnetic cycle.
  const double belt = smoothstep(0.65, 0.3, std::fabs(std::fabs(t.latitude) - 0.35));
  const double spot =
      smoothstep(0.42, 0.55, noise.fractal(t.p * 4.0 + Vec3{40, 40, 40}, 4) * belt + 0.03 * fine);
  v = textures::mix(v, 0.3, spot);
  return toRgb(ramp(kSunStops, v));
}

// --- the earth-like map: oceans, continents by height and climate, ice caps ---

constexpr double kSeaLevel = 0.06;

constexpr Stop kOceanStops[] = {
    {0.00, {0.16, 0.42, 0.58}},  // shallows
    {0.10, {0.07, 0.24, 0.47}},
    {0.40, {0.03, 0.10, 0.32}},  // deep sea
    {1.00, {0.02, 0.06, 0.24}},
};

constexpr Stop kDryLandStops[] = {
    {0.00, {0.80, 0.71, 0.50}},  // coastal sand
    {0.20, {0.74, 0.60, 0.38}},  // desert
    {0.50, {0.55, 0.42, 0.28}},  // bare hills
    {0.75, {0.42, 0.36, 0.31}},  // rock
    {1.00, {0.93, 0.93, 0.95}},  // snow
};

constexpr Stop kWetLandStops[] = {
    {0.00, {0.30, 0.46, 0.20}},  // lowland grass
    {0.20, {0.13, 0.33, 0.11}},  // forest
    {0.50, {0.30, 0.34, 0.20}},  // highland
    {0.75, {0.40, 0.36, 0.31}},  // rock
    {1.00, {0.93, 0.93, 0.95}},  // snow
};

const Colour kIce{0.92, 0.95, 0.98};
const Colour kTundra{0.50, 0.48, 0.40};

Rgb earthTexel(const GradientNoise& noise, const Texel& t) {
  const Vec3 q = warp(noise, t.p, 1.2, 0.35, 3);
  const double height = noise.fractal(q * 1.7, 8, 0.52);
  const double polar = std::fabs(t.latitude) / (kPi / 2.0);  // 0 at the equator, 1 at a pole
  const double edge = 0.28 * noise.fractal(t.p * 3.0 + Vec3{3, 3, 3}, 6);
  const double ice = smoothstep(0.80, 0.84, polar + edge);

  if (height < kSeaLevel) {
    const Colour sea = ramp(kOceanStops, (kSeaLevel - height) / 0.5);
    return toRgb(mix(sea, kIce, smoothstep(0.82, 0.86, polar + edge)));
  }
  const double elevation = (height - kSeaLevel) / 0.45;
  // Dry along the subtropics, wet along the equator and the mid latitudes, patchy everywhere.
  const double wetness = clamp01(0.55 + 0.35 * fixedCos(polar * kPi * 2.6) +
                                 0.9 * noise.fractal(t.p * 3.0 + Vec3{11, 7, 5}, 5));
  Colour land = mix(ramp(kDryLandStops, elevation), ramp(kWetLandStops, elevation),
                    smoothstep(0.35, 0.65, wetness));
  land = mix(land, kTundra,
             smoothstep(0.62, 0.76, polar + edge) * (1.0 - smoothstep(0.6, 0.9, elevation)));
  return toRgb(mix(land, kIce, ice));
}

// --- clouds: curled fronts, a denser band at the equator and along the storm tracks ---

double cloudCover(const GradientNoise& noise, const Texel& t) {
  const Vec3 q = warp(noise, t.p, 1.8, 0.55, 4);
  const double polar = std::fabs(t.latitude) / (kPi / 2.0);
  const double belts = 0.10 * fixedCos(polar * kPi * 3.0);
  const double body = noise.fractal(q * 2.4, 7, 0.55) + belts;
  const double wisps = 0.12 * noise.fractal(t.p * 24.0, 3);
  return smoothstep(0.0, 0.42, body + wisps);
}

Rgb cloudTexel(const GradientNoise& noise, const Texel& t) {
  const std::uint8_t v = toByte(cloudCover(noise, t));
  return {v, v, v};
}

// --- the gas giant: latitude bands with turbulent edges, streaks along them, one great storm ---

// Band colours from the south pole (0) to the north pole (1).
constexpr Stop kBandStops[] = {
    {0.00, {0.48, 0.40, 0.33}}, {0.10, {0.58, 0.48, 0.38}}, {0.18, {0.80, 0.70, 0.55}},
    {0.24, {0.62, 0.44, 0.30}}, {0.30, {0.90, 0.83, 0.69}}, {0.36, {0.70, 0.50, 0.32}},
    {0.42, {0.62, 0.40, 0.24}}, {0.47, {0.95, 0.90, 0.78}}, {0.53, {0.93, 0.86, 0.70}},
    {0.58, {0.66, 0.45, 0.28}}, {0.63, {0.74, 0.54, 0.36}}, {0.69, {0.92, 0.85, 0.70}},
    {0.75, {0.66, 0.50, 0.36}}, {0.82, {0.84, 0.75, 0.60}}, {0.90, {0.60, 0.50, 0.40}},
    {1.00, {0.50, 0.43, 0.36}},
};

const Colour kStormColour{0.80, 0.40, 0.24};

Rgb jupiterTexel(const GradientNoise& noise, const Texel& t) {
  const Vec3 p = t.p;
  // Stretched along the bands: fast in latitude, slow around the axis.
  const Vec3 streak{p.x * 2.5, p.y * 22.0, p.z * 2.5};
  const Vec3 curled = warp(noise, Vec3{p.x, p.y * 4.0, p.z}, 2.5, 0.35, 3);
  const double eddies = noise.fractal(curled * 5.0, 5);
  const double band = 0.5 + t.latitude / kPi + 0.012 * noise.fractal(streak, 4) + 0.032 * eddies;
  Colour c = ramp(kBandStops, band);
  c = scale(c, 0.93 + 0.12 * noise.fractal(Vec3{p.x * 5.0, p.y * 70.0, p.z * 5.0}, 3));

  // The storm: an oval in the southern bands with a ragged, swirled rim.
  const Vec3 centre{fixedCos(-0.39) * fixedCos(2.0), fixedSin(-0.39),
                    fixedCos(-0.39) * fixedSin(2.0)};
  const double dx = p.x - centre.x, dy = p.y - centre.y, dz = p.z - centre.z;
  const double r = std::sqrt(dx * dx + dz * dz + 4.0 * dy * dy) / 0.2 + 0.15 * eddies;
  const Colour storm = mix(kStormColour, Colour{0.92, 0.72, 0.55}, smoothstep(0.3, 1.0, r));
  c = mix(c, storm, smoothstep(1.05, 0.8, r));
  return toRgb(c);
}

// --- venus: a yellowish world of broken rock under thin, swirled haze ---

constexpr Stop kVenusStops[] = {
    {0.00, {0.45, 0.32, 0.17}},
    {0.35, {0.70, 0.55, 0.30}},
    {0.65, {0.88, 0.76, 0.47}},
    {1.00, {0.98, 0.92, 0.68}},
};

Rgb venusTexel(const GradientNoise& noise, const Texel& t) {
  const Vec3 q = warp(noise, t.p, 2.0, 0.4, 3);
  const double rock = 1.0 - noise.turbulence(t.p * 5.0, 6);  // ridges where the noise folds
  const double haze = 0.5 + 0.5 * noise.fractal(Vec3{q.x * 2.5, q.y * 7.0, q.z * 2.5}, 6);
  const double v = 0.15 + 0.45 * rock * rock + 0.45 * haze;
  return toRgb(ramp(kVenusStops, clamp01(v - 0.12)));
}

// Fixed seeds, one per map: changing one changes that picture, and only that one.
constexpr std::uint64_t kSunSeed = 0x5eed0001;
constexpr std::uint64_t kEarthSeed = 0x5eed0002;
constexpr std::uint64_t kCloudSeed = 0x5eed0003;
constexpr std::uint64_t kJupiterSeed = 0x5eed0004;
constexpr std::uint64_t kVenusSeed = 0x5eed0005;

}  // namespace

Image makeSunMap(int width, int height) {
  const GradientNoise noise(kSunSeed);
  return paint(width, height, [&](const Texel& t) { return sunTexel(noise, t); });
}

Image makeEarthMap(int width, int height) {
  const GradientNoise noise(kEarthSeed);
  return paint(width, height, [&](const Texel& t) { return earthTexel(noise, t); });
}

Image makeCloudMap(int width, int height) {
  const GradientNoise noise(kCloudSeed);
  return paint(width, height, [&](const Texel& t) { return cloudTexel(noise, t); });
}

Image makeCloudMaskMap(int width, int height) {
  Image mask = makeCloudMap(width, height);
  for (Rgb& px : mask.pixels)
    px = {static_cast<std::uint8_t>(255 - px.r), static_cast<std::uint8_t>(255 - px.g),
          static_cast<std::uint8_t>(255 - px.b)};
  return mask;
}

Image makeJupiterMap(int width, int height) {
  const GradientNoise noise(kJupiterSeed);
  return paint(width, height, [&](const Texel& t) { return jupiterTexel(noise, t); });
}

Image makeVenusMap(int width, int height) {
  const GradientNoise noise(kVenusSeed);
  return paint(width, height, [&](const Texel& t) { return venusTexel(noise, t); });
}

std::vector<std::uint8_t> encodeBmp(const Image& image) {
  static_assert(sizeof(Rgb) == 3, "the pixels are handed over as packed RGB bytes");
  return orvane::encodeBmp(image.width, image.height,
                           reinterpret_cast<const std::uint8_t*>(image.pixels.data()));
}

// sunmap, earthcloudmap, earthcloudmapmask, earthmap, jupitermap, venusmap.
const std::array<MapPainter, kImageFiles.size()> kMapPainters{
    makeSunMap, makeCloudMap, makeCloudMaskMap, makeEarthMap, makeJupiterMap, makeVenusMap,
};

bool writeMaps(const std::string& directory, int width, int height) {
  std::error_code error;
  std::filesystem::create_directories(directory, error);
  if (error) {
    std::fprintf(stderr, "orvane-make-textures: cannot create the folder %s: %s\n",
                 directory.c_str(), error.message().c_str());
    return false;
  }
  for (std::size_t i = 0; i < kImageFiles.size(); ++i) {
    const std::string path = (std::filesystem::path(directory) / kImageFiles[i]).string();
    const std::vector<std::uint8_t> bytes = encodeBmp(kMapPainters[i](width, height));
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
    if (!out) {
      std::fprintf(stderr,
                   "orvane-make-textures: cannot write %s; check that the folder is writable\n",
                   path.c_str());
      return false;
    }
  }
  return true;
}

}  // namespace orvane::textures
