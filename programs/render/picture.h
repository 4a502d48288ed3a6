// The viewer's picture of a system, drawn without a window: an offscreen context of the
// picture's size, the viewer's projection and scene, and its settled frame read back. One
// context and one scene serve any number of pictures of that size.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "orvane/image/png_file.h"
#include "orvane/controls/view_state.h"
#include "orvane/offscreen/offscreen_context.h"
#include "orvane/generation/star.h"
#include "orvane/survey/hex_map.h"

namespace orvane {

class Scene;

class PictureRenderer {
 public:
  // A context of width x height, current on the calling thread, and a scene with the images of
  // `dataDir`. Nothing on failure (also when any image could not become a texture), with
  // `error` saying why in a sentence. `problems` gets what
  // the scene passed over (an image GL refused, no font), one line each, failure or not.
  static std::optional<PictureRenderer> create(int width, int height, const std::string& dataDir,
                                               std::string& error,
                                               std::vector<std::string>& problems);

  PictureRenderer(PictureRenderer&&) noexcept;
  // Member-wise assignment would drop the old context before the old scene's names.
  PictureRenderer& operator=(PictureRenderer&&) = delete;
  ~PictureRenderer();

  // The frame the viewer's window settles on for `star` and `view`, whatever was drawn before:
  // the same pixels as the first picture of a fresh renderer.
  PixelImage draw(const Star& star, const ViewState& view);
  // The frame the viewer's window settles on for the map of `map`'s sector, opened on its first
  // hex (Tab right after `orvane --sector KEY`), at the picture's size.
  PixelImage drawMap(const HexMap& map);

 private:
  explicit PictureRenderer(OffscreenContext context);

  // The scene's GL names must go while the context still holds them: context first, so it is
  // destroyed last.
  OffscreenContext context_;
  std::unique_ptr<Scene> scene_;
};

// Writes `picture` as a PNG file at `path` ("-" for standard output), replacing a file there.
// Unless Written, `error` says why, without the path. Once `stop` is set, a write waiting for a
// reader gives up.
PngWrite writePicture(const std::string& path, const PixelImage& picture, std::string& error,
                      const std::atomic<bool>* stop = nullptr);

// Writes pictures with writePicture on a thread of its own, in the order they are handed over, so
// that one is encoded while the next is drawn. Besides the one being written, at most one picture
// waits. After the first write that is not Written, nothing more is written. Once the stop flag
// (SIGINT's, say) is set nobody waits on a writer: a write waiting for a reader (a FIFO nobody
// opens, a pipe nobody empties) gives up, and put and finish return.
class PictureWriter {
 public:
  struct Failure {
    std::string file;
    PngWrite status = PngWrite::Failed;
    std::string reason;  // without the path
  };

  explicit PictureWriter(const std::atomic<bool>* stop = nullptr);
  // Finishes the write under way (a file is never left half written, and one waiting for a
  // reader gives up once stopped) and drops a waiting one.
  ~PictureWriter();
  PictureWriter(const PictureWriter&) = delete;
  PictureWriter& operator=(const PictureWriter&) = delete;

  // Hands over `picture` for `file`, waiting while another picture waits. False, dropping the
  // picture, once a write has failed or the stop flag is set; a write that threw (ran out of
  // memory) throws here, on the caller's thread, as finish() does.
  bool put(std::string file, PixelImage picture);
  // Waits until every picture handed over is written; the first failure, if a write failed.
  // Once stopped, a failure at once when pictures are still unwritten.
  std::optional<Failure> finish();

 private:
  struct Job {
    std::string file;
    PixelImage picture;
  };
  void run();
  bool stopped() const { return stop_ != nullptr && stop_->load(std::memory_order_relaxed); }
  // Waits on `changed_` until `done`, or until stopped.
  template <typename Done>
  void waitUnlessStopped(std::unique_lock<std::mutex>& lock, Done done);

  const std::atomic<bool>* stop_ = nullptr;
  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<Job> waiting_;
  bool writing_ = false;
  bool stopping_ = false;
  std::optional<Failure> failure_;
  std::exception_ptr escaped_;  // what a failed write threw, if it threw
  // Last: it starts with everything above in place.
  std::thread thread_;
};

}  // namespace orvane
