// Immediate-mode drawing of the meshes, and the display-list cache that replays them.
#include "orvane/render/sphere.h"

#include <cstring>
#include <utility>

namespace orvane {
namespace {

// Past this many cached meshes, a frame's end drops the ones it did not draw. A rich system needs
// about 40 (the star, then two sphere sizes and a ring per planet); a sphere holds 10,100 vertices.
constexpr std::size_t kMaxCachedMeshes = 64;

std::uint64_t bits(double value) {
  std::uint64_t out = 0;
  std::memcpy(&out, &value, sizeof out);
  return out;
}

}  // namespace

bool sphereLeavesVertex(double radius, int resolution, SphereVertex* last) {
  const int n = std::abs(resolution);
  if (n < 4 || std::fabs(radius) == 0.0) return false;
  *last = sphereVertex(n / 2 - 1, n, false, n);
  return true;
}

void drawSphereImmediate(double x, double y, double z, double radius, int resolution) {
  ImmediateSink sink;
  emitSphere(x, y, z, radius, resolution, sink);
}

void drawOrbitImmediate(int radius) {
  ImmediateSink sink;
  emitOrbit(radius, sink);
}

MeshCache::MeshCache(MeshCache&& other) noexcept
    : lists_(std::move(other.lists_)), frame_(other.frame_) {
  other.lists_.clear();
}

MeshCache& MeshCache::operator=(MeshCache&& other) noexcept {
  if (this != &other) {
    clear();
    lists_ = std::move(other.lists_);
    frame_ = other.frame_;
    other.lists_.clear();
  }
  return *this;
}

MeshCache::~MeshCache() { clear(); }

void MeshCache::clear() {
  for (const auto& [key, entry] : lists_) glDeleteLists(entry.list, 1);
  lists_.clear();
}

template <class Compile>
void MeshCache::call(const Key& key, Compile compile) {
  auto found = lists_.find(key);
  if (found == lists_.end()) {
    const GLuint list = glGenLists(1);
    // Without a list name (out of memory) the mesh is still drawn, just not kept.
    if (list == 0) {
      compile();
      return;
    }
    glNewList(list, GL_COMPILE);
    compile();
    glEndList();
    found = lists_.emplace(key, Entry{list, frame_}).first;
  }
  found->second.lastFrame = frame_;
  glCallList(found->second.list);
}

void MeshCache::drawSphere(double x, double y, double z, double radius, int resolution) {
  SphereVertex last{};
  if (!sphereLeavesVertex(radius, resolution, &last)) {
    drawSphereImmediate(x, y, z, radius, resolution);
    return;
  }
  call(Key{0, bits(x), bits(y), bits(z), bits(std::fabs(radius)), std::abs(resolution)},
       [&] { drawSphereImmediate(x, y, z, radius, resolution); });
  // The rings and the text drawn next are textured and lit with what the last vertex left, so
  // leave exactly that current, whatever the list's replay does.
  glNormal3d(last.normal[0], last.normal[1], last.normal[2]);
  glTexCoord2d(last.texCoord[0], last.texCoord[1]);
}

void MeshCache::drawOrbit(int radius) {
  call(Key{1, 0, 0, 0, 0, radius}, [&] { drawOrbitImmediate(radius); });
}

void MeshCache::endFrame() {
  if (lists_.size() > kMaxCachedMeshes) {
    for (auto it = lists_.begin(); it != lists_.end();) {
      if (it->second.lastFrame != frame_) {
        glDeleteLists(it->second.list, 1);
        it = lists_.erase(it);
      } else {
        ++it;
      }
    }
  }
  ++frame_;
}

}  // namespace orvane
