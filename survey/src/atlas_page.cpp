// The atlas: the systems a person has named, each under its name, behind an index. The sections are
// the search page's; the index adds the name and tags beside the star and its worlds.
#include "html_page.h"
#include "orvane/survey/export.h"
#include "orvane/survey/html.h"
#include "page_text.h"
#include "system_section.h"

namespace orvane {

using namespace html;

std::string atlasIndexRow(const Star& star, const SystemLabel& label) {
  std::string row = formatted("<tr data-key=\"%d\"><td class=\"n\"><a href=\"#key-%d\">%d</a></td>",
                              star.key, star.key, star.key);
  row += "<td class=\"name\"><bdi>" + esc(label.name) + "</bdi></td><td>";
  for (std::size_t i = 0; i < label.tags.size(); ++i) {
    row += (i > 0 ? " <bdi>" : "<bdi>") + esc(label.tags[i]) + "</bdi>";
  }
  row += "</td><td>" + esc(starKind(star)) + "</td>";
  row += "<td>" + worldsCell(star, Filter{}) + "</td></tr>\n";
  return row;
}

std::string atlasStart(const std::string& cataloguePath, const std::string& tag, uint64_t systems,
                       const std::string& indexRows) {
  std::string name = cataloguePath.substr(cataloguePath.rfind('/') + 1);
  const std::size_t dot = name.rfind('.');
  if (dot != std::string::npos && dot > 0) name.erase(dot);
  const std::string ofTag = tag.empty() ? "" : ", tag " + tag;
  std::string out = pageStart("Atlas of " + isolatedText(name) + ofTag, "orvane-catalogue");
  out += "<div class=\"summary\">\n<h1>Atlas of <bdi>" + esc(name) + "</bdi>" + esc(ofTag) +
         "</h1>\n<p>" + counted(systems, "system") + ".</p>\n";
  if (systems > 0) {
    out +=
        "<table class=\"summary atlas\">\n<thead><tr><th class=\"n\">Key</th><th>Name</th>"
        "<th>Tags</th><th>Star</th><th>Worlds</th></tr></thead>\n<tbody>\n" +
        indexRows + "</tbody>\n</table>\n";
  }
  return out + "</div>\n";
}

std::string atlasSection(const Star& star, const SystemLabel& label) {
  return systemSection(star, {star.key}, false, &label);
}

std::string atlasEnd() { return pageEnd("orvane-catalogue"); }

}  // namespace orvane
