/*
 * Builds the window title and the corner line naming the current place from a hex, a named entry
 * and a key; both give an empty string when neither hex nor entry is set.
 */
#include "app/whereabouts.h"

namespace orvane {
namespace {

constexpr const char* kBetween = " \u00B7 ";

bool plain(const Whereabouts& where) { return !where.hex && !where.entry; }

std::string nameOf(const Whereabouts& where) { return where.entry ? where.entry->name : ""; }

}  // namespace

std::string whereTitle(const std::string& base, const Whereabouts& where) {
  if (plain(where)) return {};
  const std::string key = std::to_string(where.key);
  const std::string name = nameOf(where);
  std::string said;
  if (!name.empty()) said = name;
  if (where.hex) said += (said.empty() ? "hex " : kBetween + std::string("hex ")) + *where.hex;
  // Hex "0304", name "Vela", key 7 gives "base - Vela · hex 0304 (7)"; an entry with an empty name
  // and no hex gives "base - 7".
  return base + " - " + (said.empty() ? key : said + " (" + key + ")");
}

std::string cornerLine(const Whereabouts& where) {
  if (plain(where)) return {};
  std::string line;
  if (where.hex) line = "hex " + *where.hex + kBetween;
  if (const std::string name = nameOf(where); !name.empty()) line += name + kBetween;
  // The order runs reverse to the title's: "hex 0304 · Vela · 7".
  return line + std::to_string(where.key);
}

}  // namespace orvane
