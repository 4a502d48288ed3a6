// The scene's placement of bodies, repeated in double precision: every slot body sits at
// T(0,0,-1) T(0,0,zoom) Rx(xRotation) Ry(revolution) T(distance,0,0), the star at the first three.
// The star's spin and a body's own turn do not move a sphere's centre.
#include "orvane/render/picking.h"

#include <cmath>

#include "bodies.h"
#include "orvane/render/projection.h"
#include "scene_layout.h"

namespace orvane {
namespace {

constexpr double kDegrees = 3.14159265358979323846 / 180.0;

struct Vec3 {
  double x = 0.0;
  double y = 0.0;
  double z = 0.0;
};

// glRotate about the x axis, then about the y axis (right-handed, angles in degrees).
Vec3 rotateX(Vec3 v, double degrees) {
  const double c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
  return {v.x, v.y * c - v.z * s, v.y * s + v.z * c};
}

Vec3 rotateY(Vec3 v, double degrees) {
  const double c = std::cos(degrees * kDegrees), s = std::sin(degrees * kDegrees);
  return {v.x * c + v.z * s, v.y, -v.x * s + v.z * c};
}

// From the tilted frame the bodies are placed in to eye coordinates.
Vec3 toEye(Vec3 v, const ViewState& view) {
  v = rotateX(v, view.xRotation);
  v.z += -1.0 + static_cast<double>(view.zoom);
  return v;
}

// The largest sphere the frame draws for a slot (body or cloud layer), or nothing when it draws
// none.
std::optional<double> drawnRadius(const Planet& planet, const ViewState& view) {
  const std::optional<BodyLook> look = bodyLook(planet.satelliteType);
  if (!look) return std::nullopt;
  const BodyRadii radii = bodyRadii(planet.circumferenceMantissa, planet.circumferenceExponent);
  double radius = std::fabs(radii.body);
  if (look->canHaveClouds && planet.atmosphere > 0 && view.clouds) {
    radius = std::fmax(radius, std::fabs(radii.cloud));
  }
  return radius;
}

// 1 / tan(fovY / 2): the perspective's scale of y at eye depth 1.
double focalScale(const Perspective& p) { return 1.0 / std::tan(p.fovY * kDegrees / 2.0); }

}  // namespace

std::vector<PlacedBody> placeBodies(const Star& star, const ViewState& view) {
  std::vector<PlacedBody> bodies;
  const Vec3 starCentre = toEye({}, view);
  bodies.push_back({0, starCentre.x, starCentre.y, starCentre.z,
                    std::fabs(starSphereRadius(star.getRadiusVsSol()))});
  const int slots = shownSlots(star);
  for (int i = 0; i < slots; ++i) {
    const Planet& planet = star.planets[static_cast<size_t>(i)];
    const std::optional<double> radius = drawnRadius(planet, view);
    if (!radius) continue;
    const double revolution = view.yRotation * planet.orbitalSpeed;
    const Vec3 centre = toEye(rotateY({(i + 1) * kOrbitSpacing, 0.0, 0.0}, revolution), view);
    bodies.push_back({i + 1, centre.x, centre.y, centre.z, *radius});
  }
  return bodies;
}

WindowPoint projectToWindow(double x, double y, double z, int width, int height) {
  const Perspective p = perspectiveFor(width, height);
  const double f = focalScale(p);
  // gluPerspective's matrix times (x, y, z, 1); w is -z.
  const double clipX = f / p.aspect * x;
  const double clipY = f * y;
  const double clipZ =
      (p.zFar + p.zNear) / (p.zNear - p.zFar) * z + 2.0 * p.zFar * p.zNear / (p.zNear - p.zFar);
  const double w = -z;
  WindowPoint point;
  point.x = p.viewportWidth * (clipX / w + 1.0) / 2.0;
  point.y = p.viewportHeight - p.viewportHeight * (clipY / w + 1.0) / 2.0;
  point.depth = (clipZ / w + 1.0) / 2.0;
  return point;
}

std::optional<int> pickBody(const Star& star, const ViewState& view, int width, int height,
                            double x, double y) {
  if (width <= 0 || height <= 0) return std::nullopt;
  const Perspective p = perspectiveFor(width, height);
  const double f = focalScale(p);
  // The ray through the point from the eye, scaled so that its depth (-z) grows by 1 per unit.
  const Vec3 ray{(2.0 * x / p.viewportWidth - 1.0) * p.aspect / f,
                 (1.0 - 2.0 * y / p.viewportHeight) / f, -1.0};
  const double rayLength2 = ray.x * ray.x + ray.y * ray.y + ray.z * ray.z;

  std::optional<int> found;
  double nearest = 0.0;
  for (const PlacedBody& body : placeBodies(star, view)) {
    // |t ray - centre| = radius, for t the depth along the ray.
    const double along = ray.x * body.x + ray.y * body.y + ray.z * body.z;
    const double centre2 = body.x * body.x + body.y * body.y + body.z * body.z;
    const double disc = along * along - rayLength2 * (centre2 - body.radius * body.radius);
    if (disc < 0.0) continue;
    const double root = std::sqrt(disc);
    // The nearer surface, or the farther one seen from inside when the near one is clipped.
    for (double depth : {(along - root) / rayLength2, (along + root) / rayLength2}) {
      if (depth < p.zNear || depth > p.zFar) continue;
      if (!found || depth < nearest) {
        found = body.selection;
        nearest = depth;
      }
      break;
    }
  }
  return found;
}

}  // namespace orvane
