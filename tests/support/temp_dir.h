// A folder of a test's own under /tmp: made when the fixture is, removed with all it holds when
// the fixture goes (after its TearDown, so that a fixture unmounts what it mounted first).
#pragma once

#include <stdlib.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <system_error>

namespace orvane::test_support {

class TempDir {
 public:
  // "/tmp/NAME-XXXXXX"; a folder that cannot be made fails the test that wanted it.
  explicit TempDir(const std::string& name) : path_("/tmp/" + name + "-XXXXXX") {
    if (mkdtemp(path_.data()) == nullptr) {
      throw std::runtime_error("cannot make a folder " + path_ + ": " + std::strerror(errno));
    }
  }
  ~TempDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

}  // namespace orvane::test_support
