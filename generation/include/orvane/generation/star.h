// The root record of a system: the star's figures and its orbit slots.
// A Star is rewritten in place by each generation and never reset: a field that a generation
// does not write keeps its previous value, and later generations depend on that.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "orvane/generation/planet.h"

namespace orvane {

// Every class a star can roll, as the filters take them: the stars from hottest to coolest, then
// the N class, clusters and phenomena.
inline constexpr char kStarClasses[] = "OBFGKMNCP";

class Star {
 public:
  Star();
  // Not copyable by accident: a copy is a second system. copyFrom says so where it is meant.
  Star(const Star&) = delete;

  // Makes this record a full copy of `other`, every field and slot included, so that the next
  // generation rolls on it exactly as it would have on `other`.
  void copyFrom(const Star& other) { *this = other; }

  // Key from the clock (whole seconds since the epoch, as a 32-bit integer), then generate.
  // Every die and stage message goes to `trace` as it happens; a null trace skips all formatting.
  void regenerate(std::FILE* trace);
  // The same with a given key, as if the clock had shown it.
  void regenerate(int32_t key, std::FILE* trace);

  // Becomes exactly what a newly constructed Star is after regenerate(key, nullptr): the system
  // of `key` on its own, with nothing carried over. Reuses this star's storage, so a scan over
  // millions of keys allocates nothing per key, and formats no trace at all.
  void rollFresh(int32_t key);

  // Cheaper than rollFresh, for scans that count kinds of systems: only the outline of the
  // system of `key` is rolled, the same as rollFresh gives it. The outline is the key, the star's
  // class, stellar type, brightness and colour index, both slot counts, the ecosphere count, and
  // for slots 0..naturalSatellitesHabitable-1 the type, ecosphere mark and the four environment
  // codes. Every other field, and any slot record beyond those, holds no meaning afterwards.
  void rollOutline(int32_t key);

  // The star report followed by every planet's report.
  void printReport(std::FILE* sink) const;

  double getRadiusVsSol() const { return radiusVsSol; }
  int getNaturalSatellites() const { return naturalSatellites; }
  int getColourIndex() const { return colourIndex; }

  // Plain record fields (read directly by the viewer).
  char starClass = '?';
  int32_t stellarType = -1;
  int32_t colourIndex = -1;
  std::string description = "?";
  int32_t brightness = -1;
  int32_t naturalSatellites = -1;
  int32_t naturalSatellitesHabitable = -1;  // records in `planets` that readers may index
  double brightnessVsSol = -1.0;
  double radiusVsSol = -1.0;
  double massVsSol = -1.0;
  double gravityWell = 0.0;
  int32_t planetsInEcosphere = 0;
  int32_t key = 0;
  std::vector<Planet> planets;  // index only below naturalSatellitesHabitable

 private:
  // Every member, so that copyFrom cannot miss one added later.
  Star& operator=(const Star&) = default;
  // Back to their initializers: the outline's fields that a generation may leave unwritten.
  void resetOutline(int32_t newKey);
};

// The gravity well in millions of kilometres, at 150 million km to the astronomical unit.
inline double gravityWellMillionKm(const Star& star) { return star.gravityWell * 150.0; }

// How many slots the report and the exports list: slots 0..n-1, within the habitable count and
// the records.
inline int32_t reportedSlots(const Star& star) {
  const int32_t habitable =
      star.naturalSatellitesHabitable > 0 ? star.naturalSatellitesHabitable : 0;
  const auto records = static_cast<int32_t>(star.planets.size());
  return habitable < records ? habitable : records;
}

// How many of them the scene draws and its panels describe: also within the slot count. The same
// for every rolled star, whose habitable count never exceeds its slot count; a star filled in by
// hand may have fewer slots than habitable ones.
inline int32_t shownSlots(const Star& star) {
  const int32_t reported = reportedSlots(star);
  if (star.naturalSatellites < reported)
    return star.naturalSatellites < 0 ? 0 : star.naturalSatellites;
  return reported;
}

}  // namespace orvane
