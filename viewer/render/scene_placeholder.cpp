// Stand-in until the real scene arrives: a cleared frame, with the angles advanced as a frame
// does, so the window and main loop can run.
#include <GL/gl.h>

#include "render/scene.h"

namespace orvane {

bool Scene::init(const std::string&) {
  glClearColor(0.0f, 0.0f, 0.0f, 0.0f);
  return true;
}

void Scene::draw(const Star&, ViewState& view) {
  glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
  view.xRotation += view.xSpeed;
  view.yRotation += view.ySpeed;
}

}  // namespace orvane
