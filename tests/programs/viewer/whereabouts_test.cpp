// Where the shown system is, in the title and in the window's corner: one form for every mix of
// hex and catalogue entry, and nothing at all for a plain system.
#include "app/whereabouts.h"

#include <gtest/gtest.h>

namespace orvane {
namespace {

CatalogueEntry entry(int32_t key, const char* name) {
  CatalogueEntry e;
  e.key = key;
  e.name = name;
  return e;
}

TEST(Whereabouts, TitleAndCornerSayTheHexTheNameAndTheKey) {
  struct Case {
    const char* what;
    Whereabouts where;
    const char* title;
    const char* corner;
  };
  const Case cases[] = {
      {"plain", {1765500214, std::nullopt, std::nullopt}, "", ""},
      {"in a sector",
       {1765500214, "0406", std::nullopt},
       "Orvane - hex 0406 (1765500214)",
       "hex 0406 \u00B7 1765500214"},
      {"catalogued",
       {1765500214, std::nullopt, entry(1765500214, "Kepler's Rest")},
       "Orvane - Kepler's Rest (1765500214)",
       "Kepler's Rest \u00B7 1765500214"},
      {"catalogued in a sector",
       {1765500214, "0406", entry(1765500214, "Kepler's Rest")},
       "Orvane - Kepler's Rest \u00B7 hex 0406 (1765500214)",
       "hex 0406 \u00B7 Kepler's Rest \u00B7 1765500214"},
      {"catalogued without a name", {-7, std::nullopt, entry(-7, "")}, "Orvane - -7", "-7"},
      {"without a name in a sector",
       {-7, "0101", entry(-7, "")},
       "Orvane - hex 0101 (-7)",
       "hex 0101 \u00B7 -7"},
      {"a name in any script",
       {3, std::nullopt, entry(3, "\xC3\x86r\xC3\xB8 \xCE\xA9mega")},
       "Orvane - \xC3\x86r\xC3\xB8 \xCE\xA9mega (3)",
       "\xC3\x86r\xC3\xB8 \xCE\xA9mega \u00B7 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(c.title, whereTitle("Orvane", c.where));
    EXPECT_EQ(c.corner, cornerLine(c.where));
  }
}

}  // namespace
}  // namespace orvane
