/*
 * Turns catalogue entries into one-line JSON and back. entryJson writes the six fields in a fixed
 * order. readEntryJson parses with a callback that refuses a member named twice within one object.
 * It then checks the key's range, the optional text fields, the order of added and changed, and
 * the tags, which it sorts and dedupes. Each refusal leaves a sentence in `reason` through fail,
 * and a refusal quotes a value only when isPlainName passes it.
 */
#include "orvane/catalogue/entry_json.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <vector>

namespace orvane {
namespace {

// Stores the sentence and returns false, so that a check can end with `return fail(...)`.
bool fail(std::string& reason, std::string sentence) {
  reason = std::move(sentence);
  return false;
}

// A text field, checked by `check` when it is there.
bool readText(const nlohmann::json& object, const char* field,
              std::string (*check)(std::string_view), std::string& value, bool& present,
              std::string& reason) {
  const auto it = object.find(field);
  present = it != object.end();
  // An absent field is not a failure: the value keeps what the caller reset it to, and `present`
  // says it was missing.
  if (!present) return true;
  if (!it->is_string()) return fail(reason, std::string("\"") + field + "\" is not a string");
  value = it->get<std::string>();
  if (check == nullptr) return true;
  const std::string problem = check(value);
  // An empty sentence from `check` means the text passed.
  return problem.empty() || fail(reason, problem);
}

// A member's name that a message may quote as it is: short, printable ASCII, no quote.
bool isPlainName(const std::string& name) {
  if (name.empty() || name.size() > 40) return false;
  for (const char c : name) {
    // Where char is signed, bytes above 0x7E are negative and fail the first test; where unsigned,
    // they fail the second.
    if (c < 0x20 || c > 0x7E || c == '"' || c == '\\') return false;
  }
  return true;
}

std::string checkTime(std::string_view text) {
  if (isIsoTime(text)) return {};
  // Shown only when it is plain text: an escape sequence would act on the terminal.
  return (isPlainName(std::string(text)) ? "'" + std::string(text) + "'" : std::string("a time")) +
         " is not a UTC time such as 2026-12-12T21:04:08Z";
}

}  // namespace

std::string entryJson(const CatalogueEntry& entry) {
  // ordered_json keeps insertion order, so a line always reads key, name, notes, tags, added,
  // changed.
  nlohmann::ordered_json line;
  line["key"] = entry.key;
  line["name"] = entry.name;
  line["notes"] = entry.notes;
  line["tags"] = entry.tags;
  line["added"] = entry.added;
  line["changed"] = entry.changed;
  return line.dump();
}

bool readEntryJson(std::string_view line, ImportedEntry& imported, std::string& reason) {
  // A member named twice would be read as its last value by this parser and as its first by
  // another: such a line means two things, so it is refused rather than guessed at.
  std::vector<std::set<std::string>> membersSeen;  // one set per object being read
  std::string twice;
  const auto findTwice = [&](int, nlohmann::json::parse_event_t event, nlohmann::json& parsed) {
    using Event = nlohmann::json::parse_event_t;
    // One set per open object, popped at its end, so a name is compared only with its siblings:
    // {"a":{"a":1}} passes, {"a":1,"a":2} does not.
    if (event == Event::object_start) membersSeen.emplace_back();
    if (event == Event::object_end && !membersSeen.empty()) membersSeen.pop_back();
    // Only the first repeated name is kept for the message.
    if (event == Event::key && !membersSeen.empty() && twice.empty() &&
        !membersSeen.back().insert(parsed.get<std::string>()).second) {
      twice = parsed.get<std::string>();
    }
    return true;
  };
  // With exceptions off, bad JSON gives a discarded value instead of throwing; the callback
  // returns true, so every value is kept.
  const nlohmann::json object = nlohmann::json::parse(line, findTwice, /*allow_exceptions=*/false);
  if (object.is_discarded()) return fail(reason, "not a line of JSON");
  if (!twice.empty()) {
    return fail(reason, (isPlainName(twice) ? "\"" + twice + "\"" : std::string("a member")) +
                            " is given twice in one object");
  }
  if (!object.is_object()) return fail(reason, "not a JSON object");
  // Reset, because a caller may reuse one ImportedEntry across lines and earlier fields must not
  // carry over.
  imported = ImportedEntry{};
  CatalogueEntry& entry = imported.entry;
  const auto key = object.find("key");
  if (key == object.end()) return fail(reason, "no \"key\"");
  bool inRange = false;
  // The parser reports non-negative integers as unsigned, so 3000000000 is refused here, -5 passes
  // below, and 1.0 is neither and is refused.
  if (key->is_number_unsigned()) {
    inRange = key->get<uint64_t>() <= uint64_t{std::numeric_limits<int32_t>::max()};
  } else if (key->is_number_integer()) {
    const int64_t value = key->get<int64_t>();
    inRange = value >= std::numeric_limits<int32_t>::min() &&
              value <= std::numeric_limits<int32_t>::max();
  }
  if (!inRange) {
    return fail(reason,
                "\"key\" " + key->dump() +
                    " is not a key; a key is a whole number from -2147483648 to 2147483647");
  }
  entry.key = key->get<int32_t>();
  if (!readText(object, "name", checkName, entry.name, imported.hasName, reason) ||
      !readText(object, "notes", checkNotes, entry.notes, imported.hasNotes, reason) ||
      !readText(object, "added", checkTime, entry.added, imported.hasAdded, reason) ||
      !readText(object, "changed", checkTime, entry.changed, imported.hasChanged, reason)) {
    return false;
  }
  // Compared as text, which orders times written in the same fixed form by time.
  if (imported.hasAdded && imported.hasChanged && entry.changed < entry.added) {
    return fail(reason, "\"changed\" " + entry.changed + " is before \"added\" " + entry.added +
                            "; an entry cannot be changed before it was added");
  }
  if (const auto tags = object.find("tags"); tags != object.end()) {
    if (!tags->is_array()) return fail(reason, "\"tags\" is not a list");
    for (const nlohmann::json& tag : *tags) {
      if (!tag.is_string()) return fail(reason, "a tag in \"tags\" is not a string");
      const std::string text = tag.get<std::string>();
      if (std::string problem = checkTag(text); !problem.empty()) return fail(reason, problem);
      entry.tags.push_back(text);
    }
    // Sorted, with repeats dropped: ["b","a","b"] becomes ["a","b"].
    std::sort(entry.tags.begin(), entry.tags.end());
    entry.tags.erase(std::unique(entry.tags.begin(), entry.tags.end()), entry.tags.end());
  }
  return true;
}

}  // namespace orvane
