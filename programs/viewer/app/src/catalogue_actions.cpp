#include "app/catalogue_actions.h"

#include <utility>

namespace orvane {

bool CatalogueActions::keyDown(Key key, std::string_view typed) {
  if (editor_.isOpen()) {
    at(keysOfEditor_, key) = true;
    edit(key, typed);
    return true;
  }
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

void CatalogueActions::step(Direction direction) {
  const std::optional<int32_t> key = catalogue_.neighbour(context_.shown().key, direction);
  tell();
  if (key) context_.showKey(*key, History::Keep);
}

std::string CatalogueActions::title(int32_t key) {
  const std::optional<CatalogueEntry> entry = catalogue_.entry(key);
  tell();
  return entry ? catalogueTitle(context_.baseTitle(), *entry) : std::string();
}

void CatalogueActions::tell() {
  for (const std::string& line : catalogue_.takeLines()) context_.status().tell(line);
}

void CatalogueActions::openEditor() {
  std::string name;
  const int32_t key = context_.shown().key;
  const bool ready = catalogue_.startNaming(key, name);
  tell();
  if (!ready) return;
  editor_.open(key, std::move(name));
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

void CatalogueActions::saveName() {
  if (catalogue_.saveName(editor_.key(), editor_.name())) {
    editor_.close();
    context_.retitle();
  }
  tell();
  context_.redraw();
}

}  // namespace orvane
