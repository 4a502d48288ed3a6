// The viewer's command line. Without options the program asks its start-up question and rolls
// the first system from the clock.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "orvane/survey/sector.h"
#include "orvane/survey/worlds.h"

namespace orvane {

struct Options {
  std::optional<bool> fullscreen;  // the start-up question, answered in advance
  bool vsync = true;               // pace buffer swaps by the display where it can
  std::optional<int32_t> key;      // the first generation's key instead of the clock
  // What N and Shift+N look for, as orvane-roll --find takes it. With any filter, the first
  // system shown is the first from the start key on that passes.
  Filter filter;
  // --catalogue: the catalogue B, [ and ] use; empty for $ORVANE_CATALOGUE or the default place.
  std::string catalogueFile;
  bool noCatalogue = false;  // --no-catalogue: no catalogue is opened, read or written
  // --sector: the first system is its hex 0101; W, S, A, D move between its hexes, and N and
  // Shift+N step through those that pass the filters.
  std::optional<Sector> sector;
  bool help = false;
  bool version = false;  // print "orvane VERSION" and exit
};

struct ParsedOptions {
  std::optional<Options> options;  // nothing when the command line is wrong
  std::string error;               // one line naming the bad argument
};

ParsedOptions parseOptions(int argc, const char* const* argv);

// The usage text, ending with a newline.
const char* usageText();

// The usage text's first line, shown under a usage error.
const char* synopsisText();

// "orvane": the name the viewer's messages start with.
const char* programName();

}  // namespace orvane
