// The one writer for every output file (pictures from orvane-render and the viewer, and any
// later one): a whole file or nothing under the target's name. POSIX only; it prints nothing and
// returns reasons, which the programs print after their own name.
//   - A regular file is written to a fresh, exclusively created file with a short random name in
//     the target's folder, then renamed over the target, keeping the target's permission bits.
//   - A symlink is followed: the file it points to is replaced and the link stays. As the
//     kernel's protected_symlinks rule has it (whether or not that setting is on), a link in a
//     sticky folder that anyone may write to (/tmp) is followed only when it belongs to the
//     caller or to the folder's owner: a link another user planted there is refused.
//   - An existing target that is not a regular file (a device, a FIFO) is written into directly
//     and never replaced.
//   - "-" is standard output, refused when that is a terminal.
#pragma once

#include <atomic>
#include <cstddef>
#include <functional>
#include <string>

namespace orvane {

enum class WriteStatus {
  Written,   // complete under its name (or fully sent to the device, FIFO or stdout)
  Exists,    // refused: the name is taken and replacing was not allowed; nothing written
  Failed,    // nothing left behind; the reason says why
  Terminal,  // refused: "-" was asked for while standard output is a terminal
};

struct WriteResult {
  WriteStatus status = WriteStatus::Failed;
  // For Failed and Terminal: the system's reason ("No space left on device"), without the path,
  // which the caller names as the user gave it.
  std::string reason;
};

enum class Replace { Allowed, Never };

// Where a producer puts the file's bytes. The first failing write is remembered with its errno,
// later writes do nothing, so a producer may write on and check once.
// With a stop flag, a write that would wait for a reader (a full pipe or FIFO) gives up with
// ECANCELED once the flag is set; a write that can go on at once always does.
class OutputStream {
 public:
  explicit OutputStream(int fd, const std::atomic<bool>* stop = nullptr);
  bool write(const void* data, std::size_t size);
  bool ok() const { return error_ == 0; }
  int error() const { return error_; }  // errno of the first failure, 0 if none

 private:
  bool waitUntilWritable();

  int fd_ = -1;
  int error_ = 0;
  const std::atomic<bool>* stop_ = nullptr;
  // Pieces small enough that a pipe with any room takes each without waiting.
  bool inPieces_ = false;
};

// Fills the stream; false with a reason when it cannot (the stream's own failure needs none).
using Producer = std::function<bool(OutputStream& out, std::string& reason)>;

// Writes what `produce` gives to `path` ("-" for standard output). With Replace::Never an
// existing name is never touched, even when another program creates it meanwhile.
// With `stop`, waiting for a reader (a FIFO nobody opens, a pipe nobody empties) ends once it is
// set: Failed with ECANCELED's reason, and no file left behind.
WriteResult writeOutputFile(const std::string& path, Replace replace, const Producer& produce,
                            const std::atomic<bool>* stop = nullptr);

// The same for bytes already in memory.
WriteResult writeOutputFile(const std::string& path, Replace replace, const void* data,
                            std::size_t size);

}  // namespace orvane
