// N and Shift+N, and the first system of a filtered start: the step to the next system that passes
// the filters, the scan behind it off the drawing thread, and the window's title while it runs.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/action_context.h"
#include "app/match_search.h"
#include "orvane/survey/sector.h"
#include "orvane/survey/worlds.h"

namespace orvane {

// What N and Shift+N look for: the filters of the command line (none: every key passes), and
// how many workers scan for them.
struct StepSettings {
  Filter filter;
  int jobs = 1;
  // With a sector, N and Shift+N step through its hexes, W, S, A and D move between them.
  std::optional<Sector> sector;
};

class SearchActions {
 public:
  // How often a running search is looked at: for its end, and for its progress in the title.
  static constexpr int kFollowMs = 100;
  // How often the window's line shows a running search's progress anew.
  static constexpr int kProgressLineMs = 500;

  SearchActions(ActionContext& context, const StepSettings& settings)
      : context_(context), settings_(settings) {}

  // The first system is still to be found: the first key from `key` on whose system passes the
  // filters, shown (and printed) in place of the one on screen when found.
  void searchFirstFrom(int32_t key);
  // N (Forward) and Shift+N (Backward): the next key whose system passes the filters. While a
  // search runs, nothing.
  void step(Direction direction);
  // Once a pass: a search that has ended is shown (or said to have found nothing), one still
  // running has its progress in the title and along the bottom of the window.
  void follow();
  // Another system is shown while a search runs: the search no longer has a place to start from.
  void drop();
  // At the end of the loop: the scan's workers stop within a chunk of keys, and nothing is said.
  void stop() { search_.stop(); }

  bool running() const { return search_.running(); }
  // The window's title while a search shows its progress; empty otherwise.
  const std::string& title() const { return title_; }

 private:
  ActionContext& context_;
  const StepSettings& settings_;
  MatchSearch search_;
  bool first_ = false;  // the running search is the start's, not a step's
  int32_t from_ = 0;    // the key the running search started from
  // When the title last showed the search's progress (platform milliseconds): a busy loop passes
  // here every frame, and the title need not change that often.
  unsigned titleMs_ = 0;
  std::string title_;
  std::string progress_;  // the window's line while the search shows its progress there
  unsigned progressMs_ = 0;  // when it last changed
};

}  // namespace orvane
