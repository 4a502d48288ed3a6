// Captures what a piece of code writes to a FILE*, for comparing traces and reports as text.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <string>
#include <utility>

namespace orvane::test_support {

template <class Write>
std::string capture(Write&& write) {
  char* data = nullptr;
  std::size_t size = 0;
  std::FILE* sink = open_memstream(&data, &size);
  std::forward<Write>(write)(sink);
  std::fclose(sink);
  std::string text(data, size);
  std::free(data);
  return text;
}

}  // namespace orvane::test_support
