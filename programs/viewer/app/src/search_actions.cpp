#include "app/search_actions.h"

#include "app/sector_walk.h"
#include "app/stepping.h"

namespace orvane {

void SearchActions::searchFirstFrom(int32_t key) {
  first_ = true;
  from_ = key;
  search_.start(key, true, Direction::Forward, startRange(key).count(), settings_.filter,
                settings_.jobs);
}

void SearchActions::step(Direction direction) {
  if (search_.running()) return;
  const int32_t shown = context_.shown().key;
  if (settings_.sector) {
    const SectorStep to = stepInSector(*settings_.sector, shown, direction, settings_.filter);
    if (to.key) {
      context_.showKey(*to.key, History::Keep);
    } else {
      context_.status().tell(to.why);
    }
    return;
  }
  const StepPlan plan = planStep(shown, direction, settings_.filter.any());
  switch (plan.kind) {
    case StepPlan::Kind::NothingFurther:
      context_.status().tell(nothingFurtherMessage(shown, direction));
      break;
    case StepPlan::Kind::Show:
      context_.showKey(plan.key, History::Keep);
      break;
    case StepPlan::Kind::Search:
      first_ = false;
      from_ = shown;
      search_.start(shown, false, direction, plan.range.count(), settings_.filter, settings_.jobs);
      break;
  }
}

void SearchActions::follow() {
  if (!search_.running()) return;
  if (std::optional<MatchSearch::Outcome> outcome = search_.take()) {
    title_.clear();
    // Found: the system shown says the rest. Not found: the line that says so replaces it.
    context_.status().withdraw(progress_);
    progress_.clear();
    const bool first = first_;
    first_ = false;
    if (outcome->key) {
      // The start's system replaces the one shown while looking for it: there is no going
      // back to a system that was never printed.
      context_.showKey(*outcome->key, first ? History::Skip : History::Keep);
    } else if (first) {
      context_.status().tell(nothingFoundMessage(from_));
    } else {
      context_.status().tell(nothingFurtherMessage(from_, search_.direction()));
    }
    return;
  }
  const unsigned now = context_.now();
  if (title_.empty() || static_cast<int>(now - titleMs_) >= kFollowMs) {
    titleMs_ = now;
    title_ = searchingTitle(context_.baseTitle(), search_.direction(), search_.keysDone(),
                            search_.keysTotal());
  }
  // The window's line is drawn with the whole frame: less often than the title changes.
  if (progress_.empty() || static_cast<int>(now - progressMs_) >= kProgressLineMs) {
    progressMs_ = now;
    progress_ = searchingLine(search_.direction(), search_.keysDone(), search_.keysTotal());
    context_.status().show(progress_);
  }
}

void SearchActions::drop() {
  if (!search_.running()) return;
  search_.stop();
  title_.clear();
  progress_.clear();
  context_.status().tell("stopped searching: another system is shown");
  first_ = false;
}

}  // namespace orvane
