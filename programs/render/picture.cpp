#include "picture.h"

#include <pthread.h>
#include <signal.h>

#include <chrono>
#include <exception>

#include "orvane/render/frame_capture.h"
#include "orvane/render/projection.h"
#include "orvane/render/scene.h"

namespace orvane {

PictureRenderer::PictureRenderer(OffscreenContext context)
    : context_(std::move(context)), scene_(std::make_unique<Scene>()) {}
PictureRenderer::PictureRenderer(PictureRenderer&&) noexcept = default;
PictureRenderer::~PictureRenderer() {
  // Another context may have been made current since; the scene's names belong to this one.
  if (scene_) context_.makeCurrent();
  scene_.reset();
}

std::optional<PictureRenderer> PictureRenderer::create(int width, int height,
                                                       const std::string& dataDir,
                                                       std::string& error,
                                                       std::vector<std::string>& problems) {
  std::optional<OffscreenContext> context = OffscreenContext::create(width, height, error);
  if (!context) return std::nullopt;
  PictureRenderer renderer(std::move(*context));
  // The window's order: projection for the drawable size, then the scene.
  resizeScene(width, height);
  const bool ready = renderer.scene_->init(dataDir);
  problems = renderer.scene_->problems();
  if (!ready) {
    error = "no image could be read from " + dataDir;
    return std::nullopt;
  }
  // The viewer draws a surface without its image; a picture file so made would pass for a
  // good one.
  if (!renderer.scene_->texturesComplete()) {
    error = "not every surface image could be used, so no picture is drawn";
    return std::nullopt;
  }
  return renderer;
}

PixelImage PictureRenderer::draw(const Star& star, const ViewState& view) {
  // A frame's text is textured and lit with what the frame before it left bound, so the window
  // shows its settled picture from the second frame of a state on; the speeds stay 0, so both
  // frames are of the same angles. The first frame also sets all that the last picture left.
  ViewState still = view;
  still.xSpeed = 0.0f;
  still.ySpeed = 0.0f;
  scene_->draw(star, still);
  scene_->draw(star, still);
  return readFrame(context_.width(), context_.height());
}

PixelImage PictureRenderer::drawMap(const HexMap& map) {
  const MapView view(map.extent(), context_.width(), context_.height());
  MapMarks marks;
  marks.highlight = marks.shown = Hex{1, 1};
  // As for a system: the window's second frame of a state is its settled picture.
  scene_->drawMap(map, view, marks);
  scene_->drawMap(map, view, marks);
  return readFrame(context_.width(), context_.height());
}

PngWrite writePicture(const std::string& path, const PixelImage& picture, std::string& error,
                      const std::atomic<bool>* stop) {
  return writePngFile(path, picture, Replace::Allowed, &error, stop);
}

namespace {
// How often a wait looks at the stop flag, which a signal handler sets without notifying.
constexpr std::chrono::milliseconds kStopCheck{50};
}  // namespace

template <typename Done>
void PictureWriter::waitUnlessStopped(std::unique_lock<std::mutex>& lock, Done done) {
  while (!done()) {
    if (stopped()) return;
    changed_.wait_for(lock, kStopCheck);
  }
}

PictureWriter::PictureWriter(const std::atomic<bool>* stop) : stop_(stop) {
  // Signals go to the drawing thread, which checks for them between pictures; a write on this
  // thread is never cut short by one, only given up while it waits for a reader, by the flag.
  sigset_t all;
  sigset_t before;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, &before);
  thread_ = std::thread(&PictureWriter::run, this);
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
}

PictureWriter::~PictureWriter() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    waiting_.reset();
  }
  changed_.notify_all();
  thread_.join();
}

bool PictureWriter::put(std::string file, PixelImage picture) {
  std::unique_lock<std::mutex> lock(mutex_);
  waitUnlessStopped(lock, [this] { return !waiting_ || failure_; });
  if (escaped_) std::rethrow_exception(escaped_);
  if (failure_ || stopped()) return false;
  waiting_ = Job{std::move(file), std::move(picture)};
  lock.unlock();
  changed_.notify_all();
  return true;
}

std::optional<PictureWriter::Failure> PictureWriter::finish() {
  std::unique_lock<std::mutex> lock(mutex_);
  waitUnlessStopped(lock, [this] { return (!waiting_ && !writing_) || failure_; });
  if (escaped_) std::rethrow_exception(escaped_);
  if (!failure_ && (waiting_ || writing_)) {
    return Failure{waiting_ ? waiting_->file : std::string(), PngWrite::Failed, "stopped"};
  }
  return failure_;
}

void PictureWriter::run() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    changed_.wait(lock, [this] { return waiting_ || stopping_; });
    if (!waiting_) return;
    Job job = std::move(*waiting_);
    waiting_.reset();
    writing_ = true;
    lock.unlock();
    changed_.notify_all();
    std::string reason;
    PngWrite status = PngWrite::Failed;
    std::exception_ptr escaped;
    try {
      status = writePicture(job.file, job.picture, reason, stop_);
    } catch (...) {
      escaped = std::current_exception();
    }
    lock.lock();
    writing_ = false;
    if (status != PngWrite::Written) {
      failure_ = Failure{std::move(job.file), status, std::move(reason)};
      escaped_ = escaped;
      waiting_.reset();
    }
    changed_.notify_all();
    if (failure_) return;
  }
}

}  // namespace orvane
