#include "viewer_window.h"

#include "messages.h"
#include "orvane/render/frame_capture.h"
#include "orvane/render/projection.h"

namespace orvane {

bool ViewerWindow::acceptWindowed() {
  // Without a box the user cannot be asked; windowed keeps them out of a mode change.
  BoxAnswer answer = showMessageBox(messages::kFullscreenRefused);
  if (answer == BoxAnswer::Yes || answer == BoxAnswer::NotShown) {
    fullscreen_ = false;
    return true;
  }
  showMessageBox(messages::kWillClose);
  return false;
}

bool ViewerWindow::fail(const char* text, const std::string& reason) {
  destroy();
  if (!reason.empty()) status_.say("window system: " + reason);
  showMessageBox(messages::setupError(text));
  return false;
}

bool ViewerWindow::create(bool fullscreen) {
  fullscreen_ = fullscreen;
  std::optional<platform::DisplayMode> mode;
  if (fullscreen_) {
    mode = platform::closestDisplayMode(settings_.width, settings_.height, settings_.bits);
    if (!mode && !acceptWindowed()) return false;
  }

  std::string error;
  platform::GlRequest gl;
  gl.colourBits = settings_.bits;
  window_ = platform::Window::create(title_.empty() ? settings_.title : title_.c_str(),
                                     settings_.width, settings_.height, gl, fullscreen_, error);
  if (!window_) return fail(messages::kWindowCreation, error);
  if (fullscreen_ && !window_->useDisplayMode(*mode, error)) {
    status_.say("display mode: " + error);
    if (!acceptWindowed()) {
      destroy();
      return false;
    }
    window_->leaveFullscreen();
  }

  context_ = platform::GlContext::create(*window_, error);
  if (!context_) return fail(messages::kNoContext, error);
  if (!context_->makeCurrent(error)) return fail(messages::kContextNotCurrent, error);
  context_->setPacing(settings_.vsync);

  window_->show();
  if (fullscreen_) {
    if (window_->isFullscreenIn(*mode)) {
      window_->setCursorVisible(false);
    } else if (acceptWindowed()) {
      window_->leaveFullscreen();
    } else {
      destroy();
      return false;
    }
  }

  // The drawable as it is now: the full-screen mode found may be larger than the size asked
  // for, and SDL reports no size change for a window that starts out at its final size.
  int width = settings_.width;
  int height = settings_.height;
  window_->drawableSize(width, height);
  resizeScene(width, height);
  scene_.emplace();
  const bool ready = scene_->init(settings_.dataDir);
  const std::string imagePrefix = settings_.dataDir + "/";
  for (const std::string& problem : scene_->problems()) {
    if (settings_.imageProblemsSaid && problem.rfind(imagePrefix, 0) == 0) continue;
    status_.say(problem);
  }
  if (!ready) return fail(messages::kInitFailed, {});
  return true;
}

void ViewerWindow::destroy() {
  if (fullscreen_ && window_) {
    window_->leaveFullscreen();
    window_->setCursorVisible(true);
  }
  if (context_) {
    // The scene's textures and lists are deleted while their context is still current.
    scene_.reset();
    std::string error;
    if (!context_->release(error)) {
      status_.say("window system: " + error);
      showMessageBox(messages::kReleaseContextFailed);
    }
    context_.reset();
  }
  scene_.reset();
  window_.reset();
}

void ViewerWindow::resize(int width, int height) {
  if (context_) resizeScene(width, height);
}

void ViewerWindow::drawFrame(const Star& star, ViewState& view, const WindowText& text,
                             PixelImage* picture) {
  if (!scene_ || !window_) return;
  scene_->draw(star, view, text);
  if (picture != nullptr) {
    int width = 0;
    int height = 0;
    window_->drawableSize(width, height);
    // The back buffer, before the swap hands it to the screen (and leaves it undefined).
    *picture = readFrame(width, height);
  }
  window_->swap();
}

void ViewerWindow::drawMap(const HexMap& map, const MapView& view, const MapMarks& marks,
                           const WindowText& text, PixelImage* picture) {
  if (!scene_ || !window_) return;
  scene_->drawMap(map, view, marks, text);
  if (picture != nullptr) *picture = readFrame(view.width(), view.height());
  window_->swap();
}

void ViewerWindow::setTitle(const std::string& title) {
  if (title == title_) return;
  title_ = title;
  if (window_) window_->setTitle(title_.empty() ? settings_.title : title_);
}

void ViewerWindow::drawableSize(int& width, int& height) const {
  width = 0;
  height = 0;
  if (window_) window_->drawableSize(width, height);
}

}  // namespace orvane
