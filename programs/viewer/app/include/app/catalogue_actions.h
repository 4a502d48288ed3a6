// The catalogue's keys: B opens the name editor on the shown system, which then takes every key
// until Enter saves the name or Escape leaves it; ] and [ step through the catalogued systems.
// Everything the catalogue has to say is told: on stderr and along the bottom of the window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "app/action_context.h"
#include "app/name_editor.h"
#include "app/viewer_catalogue.h"
#include "orvane/controls/key.h"
#include "orvane/render/window_text.h"

namespace orvane {

class CatalogueActions {
 public:
  CatalogueActions(ActionContext& context, ViewerCatalogue& catalogue)
      : context_(context), catalogue_(catalogue) {}

  // A key went down, with the text it typed. True when the catalogue's keys took it: B, and
  // every key while the editor is open; the key table must not see it then.
  bool keyDown(Key key, std::string_view typed);
  // A key went up: its auto-repeats no longer belong to the editor.
  void keyUp(Key key);
  // Text typed by a key that is not reported on its own: into the name, while editing.
  void type(std::string_view typed);
  // ] (Forward) and [: the next or previous catalogued system, shown as Ctrl+V shows a key.
  void step(Direction direction);

  // The window's title for `key` when it is catalogued; empty otherwise.
  std::string title(int32_t key);
  // Everything the catalogue has to say, told.
  void tell();
  // What the window shows along its bottom for the catalogue: the editor, while it is open.
  WindowText text() const { return editor_.text(); }

 private:
  // B: the name editor on the shown system, unless the catalogue cannot be used.
  void openEditor();
  // A key pressed while the editor is open: it types, deletes, saves or cancels, nothing else.
  void edit(Key key, std::string_view typed);
  // Enter in the editor: the name into the catalogue. The editor stays open when that fails.
  void saveName();

  ActionContext& context_;
  ViewerCatalogue& catalogue_;
  NameEditor editor_;
  // Keys that went down while the editor was open: their auto-repeats, until they are released,
  // still belong to it (a long press of Enter that saved a name rolls nothing afterwards).
  KeyStates keysOfEditor_{};
};

}  // namespace orvane
