// The catalogue's keys: B opens the name editor on the shown system, at once and every time,
// which then takes every key until Enter saves the name or Escape leaves it; ] and [ step through
// the catalogued systems. The catalogue itself is read and written on CatalogueWorker's thread:
// keys ask, and the answers are applied once a pass, so the picture never waits on the file.
// Everything the catalogue has to say is told: on stderr and along the bottom of the window.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "app/action_context.h"
#include "app/catalogue_worker.h"
#include "app/name_editor.h"
#include "app/viewer_catalogue.h"
#include "orvane/controls/key.h"
#include "orvane/render/window_text.h"

namespace orvane {

class CatalogueActions {
 public:
  // How often the loop looks for answers while some are to come.
  static constexpr int kFollowMs = 20;

  // Starts the worker, which opens `catalogue`: what it has to say arrives with the first passes.
  CatalogueActions(ActionContext& context, ViewerCatalogue& catalogue)
      : context_(context), worker_(catalogue) {}

  // A key went down, with the text it typed. True when the catalogue's keys took it: B, and
  // every key while the editor is open; the key table must not see it then.
  bool keyDown(Key key, std::string_view typed);
  // A key went up: its auto-repeats no longer belong to the editor.
  void keyUp(Key key);
  // Text typed by a key that is not reported on its own: into the name, while editing.
  void type(std::string_view typed);
  // ] (Forward) and [: the next or previous catalogued system, shown as Ctrl+V shows a key once
  // the catalogue answers. Presses while one is on its way are counted and followed after it.
  void step(Direction direction);

  // The window's title for `key` when it is known to be catalogued; empty otherwise. A key not
  // asked about yet is asked about: the title is worked out again when the answer comes.
  std::string title(int32_t key);
  // The entry of `key` when it is known to be catalogued, asked for as title() asks.
  std::optional<CatalogueEntry> entry(int32_t key);
  // Asks for the names of the keys from `first` to `last` (a sector's map); takeNames gives them
  // once the catalogue answered, and only then.
  void askNames(int32_t first, int32_t last);
  std::optional<std::map<int32_t, std::string>> takeNames();
  // Once a pass: what the catalogue said and answered since the last, applied.
  void follow();
  // Answers are still to come, or to be taken.
  bool waiting() const { return worker_.busy(); }
  // At the end of the loop: reads are dropped, a save still on its way is waited for.
  void finish();
  // What the window shows along its bottom for the catalogue: the editor, while it is open.
  WindowText text() const { return editor_.text(); }

 private:
  // B: the name editor on the shown system.
  void openEditor();
  // A key pressed while the editor is open: it types, deletes, saves or cancels, nothing else.
  void edit(Key key, std::string_view typed);
  // Enter in the editor: the name to the catalogue. The editor stays open until it is saved.
  void saveName();
  void postStep(Direction direction);
  void apply(const CatalogueWorker::Answer& answer);
  void applyStep(const CatalogueWorker::Answer& answer);
  void applySave(const CatalogueWorker::Answer& answer);

  ActionContext& context_;
  CatalogueWorker worker_;
  NameEditor editor_;
  unsigned session_ = 0;   // counts the editor's openings: answers for an older one are old
  NamingStart opened_;     // what the catalogue had when the editor opened, once it answered
  // Keys that went down while the editor was open: their auto-repeats, until they are released,
  // still belong to it (a long press of Enter that saved a name rolls nothing afterwards).
  KeyStates keysOfEditor_{};
  // The key whose title was asked for last, and its entry once the catalogue answered.
  std::optional<int32_t> titleKey_;
  std::optional<CatalogueEntry> titleEntry_;
  std::optional<std::map<int32_t, std::string>> names_;  // answered, not yet taken
  bool stepOnItsWay_ = false;
  int stepsAfter_ = 0;  // ] and [ pressed since: forward ones counted up, backward ones down
};

}  // namespace orvane
