#include "orvane/text/words.h"

namespace orvane::text {

std::vector<std::string> wrapWords(std::string_view text, const Wrapping& wrapping) {
  std::vector<std::string> lines;
  std::string line = wrapping.firstStart;
  std::size_t start = line.size();  // where the line's words begin
  std::size_t at = 0;
  while (at < text.size()) {
    const std::size_t space = text.find(' ', at);
    const std::string_view word =
        text.substr(at, space == std::string_view::npos ? std::string_view::npos : space - at);
    at = space == std::string_view::npos ? text.size() : space + 1;
    const bool first = line.size() == start;
    if (!first && line.size() + 1 + word.size() > wrapping.width) {
      lines.push_back(line);
      line = wrapping.nextStart;
      start = line.size();
    }
    if (line.size() != start) line += ' ';
    line += word;
    while (wrapping.cutLongWords && line.size() > wrapping.width) {
      lines.push_back(line.substr(0, wrapping.width));
      line.erase(0, wrapping.width);
      start = 0;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace orvane::text
