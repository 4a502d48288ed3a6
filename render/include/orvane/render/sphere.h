// The sphere and orbit-ring meshes of the scene, and the two ways to draw them: recomputed vertex
// by vertex in immediate mode (the baseline), or compiled once per size into display lists (what
// the viewer draws). Both send GL the very same values, so they make the same pixels.
#pragma once

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <tuple>

namespace orvane {

constexpr double kMeshTwoPi = 6.283185307179586;
constexpr double kMeshHalfPi = 1.5707963267948966;

struct SphereVertex {
  double normal[3];    // unit vector from the centre
  double texCoord[2];  // s once around from +x towards +z, t from the south pole (0) to north (1)
};

// Vertex of band `band` (0 at the south pole) at column `column` (0..n), on the band's upper or
// lower edge. Every angle is k x 2pi / n, computed afresh, as the strips need them.
inline SphereVertex sphereVertex(int band, int column, bool upper, int n) {
  const int row = upper ? band + 1 : band;
  const double latitude = row * kMeshTwoPi / n - kMeshHalfPi;
  const double longitude = column * kMeshTwoPi / n;
  SphereVertex v{};
  v.normal[0] = std::cos(latitude) * std::cos(longitude);
  v.normal[1] = std::sin(latitude);
  v.normal[2] = std::cos(latitude) * std::sin(longitude);
  v.texCoord[0] = static_cast<double>(column) / n;
  v.texCoord[1] = static_cast<double>(2 * row) / n;
  return v;
}

// A sphere of |radius| about (x, y, z): n / 2 quad strips of n + 1 vertex pairs, upper vertex
// first, n = |resolution|. Below resolution 4 or at radius 0 it is a single point at the centre.
// `Sink` receives begin(mode), normal(v), vertex(x, y, z) and end(); normal() carries the texture
// coordinate too.
template <class Sink>
void emitSphere(double x, double y, double z, double radius, int resolution, Sink& sink) {
  radius = std::fabs(radius);
  const int n = std::abs(resolution);
  if (n < 4 || radius == 0.0) {
    sink.begin(GL_POINTS);
    sink.vertex(x, y, z);
    sink.end();
    return;
  }
  for (int band = 0; band < n / 2; ++band) {
    sink.begin(GL_QUAD_STRIP);
    for (int column = 0; column <= n; ++column) {
      for (const bool upper : {true, false}) {
        const SphereVertex v = sphereVertex(band, column, upper, n);
        sink.normal(v);
        sink.vertex(x + radius * v.normal[0], y + radius * v.normal[1], z + radius * v.normal[2]);
      }
    }
    sink.end();
  }
}

// The normal and texture coordinate that drawing a sphere leaves current: those of the last lower
// vertex. None for the single point, which sets neither.
bool sphereLeavesVertex(double radius, int resolution, SphereVertex* last);

// An orbit ring of `radius` in the x-z plane: a line strip with a vertex every 0.1 radians while
// the (double) angle stays below 8.0, that is 81 vertices, a full turn and a bit over, open.
template <class Sink>
void emitOrbit(int radius, Sink& sink) {
  sink.begin(GL_LINE_STRIP);
  for (double t = 0.0; t < 8.0; t += 0.1)
    sink.vertex(radius * std::sin(t), 0.0, radius * std::cos(t));
  sink.end();
}

// Sends a mesh to GL in immediate mode.
struct ImmediateSink {
  void begin(GLenum mode) { glBegin(mode); }
  void normal(const SphereVertex& v) {
    glNormal3d(v.normal[0], v.normal[1], v.normal[2]);
    glTexCoord2d(v.texCoord[0], v.texCoord[1]);
  }
  void vertex(double x, double y, double z) { glVertex3d(x, y, z); }
  void end() { glEnd(); }
};

// Recomputes the sphere, five sines and cosines per vertex, every call.
void drawSphereImmediate(double x, double y, double z, double radius, int resolution);
void drawOrbitImmediate(int radius);

// Display lists of the spheres and rings drawn so far, one per distinct size, in the current GL
// context. Destroy it while that context is current.
class MeshCache {
 public:
  MeshCache() = default;
  MeshCache(const MeshCache&) = delete;
  MeshCache& operator=(const MeshCache&) = delete;
  MeshCache(MeshCache&& other) noexcept;
  MeshCache& operator=(MeshCache&& other) noexcept;
  ~MeshCache();

  void drawSphere(double x, double y, double z, double radius, int resolution);
  void drawOrbit(int radius);

  // Called once a frame: when many sizes have piled up (a held regenerate key brings a new system
  // every second), drops the lists that the frame just finished did not draw.
  void endFrame();

  std::size_t size() const { return lists_.size(); }

 private:
  // Kind (sphere or ring), then the exact bits of centre, radius and resolution.
  using Key = std::tuple<int, std::uint64_t, std::uint64_t, std::uint64_t, std::uint64_t, int>;
  struct Entry {
    GLuint list = 0;
    std::uint64_t lastFrame = 0;
  };
  template <class Compile>
  void call(const Key& key, Compile compile);
  void clear();

  std::map<Key, Entry> lists_;
  std::uint64_t frame_ = 0;
};

}  // namespace orvane
