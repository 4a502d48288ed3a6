// The one-line name editor that B opens: the name of one key, typed in the window. Pure: the
// loop hands it the keys and text that arrive while it is open and draws what it shows.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "orvane/controls/key.h"
#include "orvane/render/window_text.h"

namespace orvane {

class NameEditor {
 public:
  // Opens on `key`'s name as the catalogue has it (empty for a system not catalogued yet, or
  // while the catalogue has not answered).
  void open(int32_t key, std::string name);
  // The catalogue's answer, come after the editor opened: the name, unless the user has typed.
  void fill(std::string name);
  void close() { open_ = false; }
  bool isOpen() const { return open_; }
  // Between Enter and the catalogue's answer: the name stays as it is, and only Escape acts.
  void setSaving(bool saving) { saving_ = saving; }
  bool saving() const { return saving_; }
  int32_t key() const { return key_; }
  const std::string& name() const { return name_; }

  enum class Outcome {
    Ignored,  // the key does nothing here
    Changed,  // the name changed
    Save,     // Enter
    Cancel,   // Escape
  };
  // A key went down while the editor is open; `typed` is the text the press typed, if any.
  Outcome press(Key key, std::string_view typed);
  // Text typed by a key that is not reported on its own. True when the name changed.
  bool type(std::string_view typed);

  // What the window shows while the editor is open.
  WindowText text() const;

 private:
  bool open_ = false;
  bool edited_ = false;  // the user changed the name since it opened
  bool saving_ = false;
  int32_t key_ = 0;
  std::string name_;
};

}  // namespace orvane
