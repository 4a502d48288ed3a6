// Whole files read and written as bytes, and the names in a folder, for tests that look at what a
// program wrote.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <system_error>
#include <vector>

namespace orvane::test_support {

// The file's bytes; empty when it cannot be read (a folder, say: streaming the buffer whole
// turns the read's failure into an empty string, where iterating over it would throw).
inline std::string readFile(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  return bytes.str();
}

// Replaces the file with these bytes; false when they could not all be written.
inline bool writeFile(const std::filesystem::path& path, const char* bytes, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes, static_cast<std::streamsize>(size));
  out.close();
  return !out.fail();
}

inline bool writeFile(const std::filesystem::path& path, const std::string& bytes) {
  return writeFile(path, bytes.data(), bytes.size());
}

inline bool writeFile(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  return writeFile(path, reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Whether anything has this name: a file, a folder, or a link (even one that leads nowhere).
inline bool exists(const std::string& path) {
  struct stat st {};
  return lstat(path.c_str(), &st) == 0;
}

// The names in a folder (no "." or ".."); none when it cannot be read.
inline std::set<std::string> namesIn(const std::filesystem::path& folder) {
  std::set<std::string> names;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

}  // namespace orvane::test_support
