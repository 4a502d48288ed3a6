/*
 * Carries the viewer's catalogue actions: naming the shown system with B, stepping between
 * catalogued keys, titles and name lists. Each action posts a request to a CatalogueWorker and
 * returns at once, so the loop never waits on the catalogue. follow() takes the worker's events,
 * tells their lines and passes each answer to apply. apply first checks that the answer still fits
 * the system shown or the open editor before acting on it. session_ numbers each opening of the
 * editor, titleKey_ and titleEntry_ keep one key's entry, and stepOnItsWay_ with stepsAfter_ hold
 * presses made while a step is being answered.
 */
#include "app/catalogue_actions.h"

#include <utility>

namespace orvane {

using Kind = CatalogueWorker::Kind;

// Returns true when the key was taken here. While the editor is open, every key goes to it and is
// marked as held.
bool CatalogueActions::keyDown(Key key, std::string_view typed) {
  if (editor_.isOpen()) {
    at(keysOfEditor_, key) = true;
    edit(key, typed);
    return true;
  }
  // A key held since the editor had it stays taken until it is released, so a held Enter that
  // saved a name does not also act on the view once the editor closes.
  if (at(keysOfEditor_, key)) return true;
  if (key != Key::B) return false;
  at(keysOfEditor_, key) = true;
  openEditor();
  return true;
}

void CatalogueActions::keyUp(Key key) { at(keysOfEditor_, key) = false; }

void CatalogueActions::type(std::string_view typed) {
  if (editor_.isOpen() && editor_.type(typed)) context_.redraw();
}

// Only one step is asked for at a time. Presses made meanwhile are counted +1 forward and -1
// backward, so Forward, Forward, Backward leave stepsAfter_ at 1.
void CatalogueActions::step(Direction direction) {
  if (stepOnItsWay_) {
    stepsAfter_ += direction == Direction::Forward ? 1 : -1;
    return;
  }
  postStep(direction);
}

void CatalogueActions::postStep(Direction direction) {
  CatalogueWorker::Request request;
  request.kind = Kind::Step;
  request.key = context_.shown().key;
  request.direction = direction;
  worker_.post(std::move(request));
  stepOnItsWay_ = true;
}

std::string CatalogueActions::title(int32_t key) {
  const std::optional<CatalogueEntry> known = entry(key);
  return known ? catalogueTitle(context_.baseTitle(), *known) : std::string();
}

// For a new key the cache is cleared and a Title request posted, so the first call gives nothing.
// apply fills in the entry later and retitles if the key is still shown.
std::optional<CatalogueEntry> CatalogueActions::entry(int32_t key) {
  if (titleKey_ != key) {
    titleKey_ = key;
    titleEntry_.reset();
    CatalogueWorker::Request request;
    request.kind = Kind::Title;
    request.key = key;
    worker_.post(std::move(request));
  }
  return titleEntry_;
}

void CatalogueActions::askNames(int32_t first, int32_t last) {
  CatalogueWorker::Request request;
  request.kind = Kind::Names;
  request.key = first;
  request.last = last;
  worker_.post(std::move(request));
}

// Each answer's names are handed over once; the next call gives nothing until another Names answer
// arrives.
std::optional<std::map<int32_t, std::string>> CatalogueActions::takeNames() {
  std::optional<std::map<int32_t, std::string>> names = std::move(names_);
  names_.reset();
  return names;
}

void CatalogueActions::follow() {
  for (const CatalogueWorker::Event& event : worker_.take()) {
    if (event.line) context_.status().tell(*event.line);
    if (event.answer) apply(*event.answer);
  }
}

// Blocks until the worker has stopped, after any save it still holds is done.
void CatalogueActions::finish() {
  if (worker_.saving()) {
    context_.status().say("waiting for the catalogue to save the name before quitting");
  }
  worker_.finish();
  // The window is going: what is left is for stderr.
  for (const CatalogueWorker::Event& event : worker_.take()) {
    if (event.line) context_.status().say(*event.line);
  }
}

void CatalogueActions::apply(const CatalogueWorker::Answer& answer) {
  const CatalogueWorker::Request& request = answer.request;
  switch (request.kind) {
    case Kind::Title:
      // Only the latest title asked for is kept; an answer for an earlier key is dropped.
      if (titleKey_ != request.key) return;
      titleEntry_ = answer.entry;
      if (context_.shown().key == request.key) context_.retitle();
      return;
    case Kind::Naming:
      // Answers for a closed editor or an earlier opening are dropped. The editor is filled only
      // when the catalogue had an entry for the key.
      if (!editor_.isOpen() || request.session != session_) return;
      opened_ = answer.naming;
      if (answer.naming.entry) {
        editor_.fill(answer.naming.entry->name);
        context_.redraw();
      }
      return;
    case Kind::Step:
      applyStep(answer);
      return;
    case Kind::Save:
      applySave(answer);
      return;
    case Kind::Names:
      if (answer.ok) names_ = answer.names;
      return;
  }
}

void CatalogueActions::applyStep(const CatalogueWorker::Answer& answer) {
  stepOnItsWay_ = false;
  if (!answer.found) {
    stepsAfter_ = 0;  // at an end, or the catalogue could not say: the presses after are void
    return;
  }
  if (context_.shown().key != answer.request.key) {
    // A step from a system no longer shown would jump back over the user's own move.
    stepsAfter_ = 0;
    context_.status().tell(std::string(answer.request.direction == Direction::Forward ? "]" : "[") +
                          " was not followed: another system is shown");
    return;
  }
  context_.showKey(*answer.found, History::Keep);
  // Each answered step replays one counted press: with stepsAfter_ at 2, a forward step is posted
  // and 1 is left.
  if (stepsAfter_ != 0) {
    const Direction next = stepsAfter_ > 0 ? Direction::Forward : Direction::Backward;
    stepsAfter_ += stepsAfter_ > 0 ? -1 : 1;
    postStep(next);
  }
}

void CatalogueActions::applySave(const CatalogueWorker::Answer& answer) {
  const CatalogueWorker::Request& request = answer.request;
  // The save belongs to the editor still open only if its session matches.
  const bool ours = editor_.isOpen() && request.session == session_;
  if (answer.ok) {
    if (titleKey_ == request.key) titleEntry_ = answer.entry;
    if (ours) editor_.close();
    context_.retitle();
    context_.redraw();
    return;
  }
  if (ours) {
    // A failed save keeps the editor open with the name, to be saved again or left.
    editor_.setSaving(false);
    context_.redraw();
    return;
  }
  // The editor was closed while the save was on its way: the name is still told.
  context_.status().tell("\"" + request.name + "\" was not saved as the name of " +
                         std::to_string(request.key));
}

void CatalogueActions::openEditor() {
  const int32_t key = context_.shown().key;
  // A new session number makes any answer to an earlier opening stale.
  ++session_;
  opened_ = NamingStart{};
  // Open at once, empty: the name is filled in when the catalogue gives it, unless typed over.
  editor_.open(key, std::string());
  CatalogueWorker::Request request;
  request.kind = Kind::Naming;
  request.key = key;
  request.session = session_;
  worker_.post(std::move(request));
  context_.redraw();
}

void CatalogueActions::edit(Key key, std::string_view typed) {
  switch (editor_.press(key, typed)) {
    case NameEditor::Outcome::Ignored:
      break;
    case NameEditor::Outcome::Changed:
      context_.redraw();
      break;
    case NameEditor::Outcome::Save:
      saveName();
      break;
    case NameEditor::Outcome::Cancel:
      editor_.close();
      context_.redraw();
      break;
  }
}

// opened_ may still be empty if Enter came before the Naming answer; the worker then uses what it
// read for this session. The editor stays marked as saving until applySave hears back.
void CatalogueActions::saveName() {
  CatalogueWorker::Request request;
  request.kind = Kind::Save;
  request.key = editor_.key();
  request.name = editor_.name();
  request.opened = opened_;
  request.session = session_;
  worker_.post(std::move(request));
  editor_.setSaving(true);
  context_.redraw();
}

}  // namespace orvane
