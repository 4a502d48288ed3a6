#include "orvane/cli/out_of_memory.h"

#include <unistd.h>

#include <cstring>
#include <exception>
#include <new>
#include <string>

#include "orvane/cli/status.h"

namespace orvane {
namespace {

const char* gProgram = "orvane";

// Without allocating: there may be no memory left.
void sayOutOfMemory() {
  const char* parts[] = {gProgram, ": out of memory\n"};
  for (const char* part : parts) {
    if (::write(STDERR_FILENO, part, std::strlen(part)) < 0) return;
  }
}

// An exception no code catches: on a worker thread, say. Only running out of memory is ours to
// word; anything else ends as it would have.
[[noreturn]] void onTerminate() {
  if (const std::exception_ptr escaped = std::current_exception()) {
    try {
      std::rethrow_exception(escaped);
    } catch (const std::bad_alloc&) {
      sayOutOfMemory();
      _exit(kFailed);
    } catch (...) {
    }
  }
  std::abort();
}

}  // namespace

int runWithinMemory(const char* program, const std::function<int()>& body) {
  gProgram = program;
  std::set_terminate(onTerminate);
  try {
    return body();
  } catch (const std::bad_alloc&) {
    sayOutOfMemory();
    return kFailed;
  }
}

}  // namespace orvane
