#include "orvane/generation/star_text.h"

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <new>

namespace orvane {
namespace {

// The bytes `write` puts into a stream, collected in memory by the C library, so the text is
// written by the very code that prints it.
std::string captured(const std::function<void(std::FILE*)>& write) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* sink = open_memstream(&data, &size);
  if (sink == nullptr) throw std::bad_alloc();
  write(sink);
  const bool failed = std::fclose(sink) != 0;
  std::string text;
  if (!failed && data != nullptr) text.assign(data, size);
  std::free(data);
  if (failed) throw std::bad_alloc();  // a memory stream fails only for want of memory
  return text;
}

}  // namespace

std::string traceText(int32_t key) {
  Star star;
  return captured([&](std::FILE* sink) { star.regenerate(key, sink); });
}

}  // namespace orvane
