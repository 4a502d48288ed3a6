// Reads the start tags of a page, as the tests of the HTML pages look at them: the attributes of
// every tag that begins with a given text, values unescaped. Enough for the pages this project
// writes and for Chromium's serialized DOM (double-quoted attributes); not a general HTML parser.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace orvane::test_support {

inline std::string htmlUnescape(const std::string& text) {
  static const std::pair<const char*, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&#39;", '\''}};
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    for (const auto& [entity, c] : kEntities) {
      if (text.compare(i, std::char_traits<char>::length(entity), entity) == 0) {
        out += c;
        i += std::char_traits<char>::length(entity);
        replaced = true;
        break;
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

// The text of the element `<pre id="ID">` in a serialized DOM, unescaped: where a page's measuring
// script leaves its result. Empty when there is none.
inline std::string preText(const std::string& dom, const std::string& id) {
  const std::string start = "<pre id=\"" + id + "\">";
  const std::size_t open = dom.find(start);
  if (open == std::string::npos) return "";
  const std::size_t from = open + start.size();
  const std::size_t close = dom.find("</pre>", from);
  if (close == std::string::npos) return "";
  return htmlUnescape(dom.substr(from, close - from));
}

using Attributes = std::map<std::string, std::string>;

// Every start tag that begins with `start` (e.g. "<g class=\"body\""), in page order.
inline std::vector<Attributes> tagsStartingWith(const std::string& html, const std::string& start) {
  std::vector<Attributes> tags;
  for (std::size_t at = html.find(start); at != std::string::npos; at = html.find(start, at + 1)) {
    Attributes attributes;
    std::size_t i = html.find(' ', at);
    while (i != std::string::npos && i < html.size() && html[i] != '>') {
      while (i < html.size() && (html[i] == ' ' || html[i] == '\n' || html[i] == '/')) ++i;
      const std::size_t nameEnd = html.find_first_of("= >", i);
      if (nameEnd == std::string::npos || nameEnd == i) break;
      const std::string name = html.substr(i, nameEnd - i);
      if (html[nameEnd] == '=' && html[nameEnd + 1] == '"') {
        const std::size_t valueEnd = html.find('"', nameEnd + 2);
        attributes[name] = htmlUnescape(html.substr(nameEnd + 2, valueEnd - nameEnd - 2));
        i = valueEnd + 1;
      } else {
        attributes[name] = "";
        i = nameEnd;
      }
    }
    tags.push_back(std::move(attributes));
  }
  return tags;
}

}  // namespace orvane::test_support
