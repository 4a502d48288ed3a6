// Message boxes over SDL. The text always goes to stderr first: on X11 SDL draws its boxes with
// the X core fonts, and without them (or without a display) no box appears at all.
#include <SDL.h>

#include <cstdio>

#include "platform/message_box.h"

namespace orvane {
namespace {

enum ButtonId { kOk = 1, kYes = 2, kNo = 3 };

Uint32 iconFlag(BoxIcon icon) {
  switch (icon) {
    case BoxIcon::Error:
      return SDL_MESSAGEBOX_ERROR;
    case BoxIcon::Warning:
      return SDL_MESSAGEBOX_WARNING;
    case BoxIcon::Information:
    case BoxIcon::Question:  // SDL has no question icon
      return SDL_MESSAGEBOX_INFORMATION;
  }
  return SDL_MESSAGEBOX_INFORMATION;
}

}  // namespace

BoxAnswer showMessageBox(const BoxMessage& message) {
  std::fprintf(stderr, "%s: %s\n", message.caption, message.text);
  std::fflush(stderr);

  const SDL_MessageBoxButtonData okButtons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT | SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kOk,
       "OK"},
  };
  const SDL_MessageBoxButtonData yesNoButtons[] = {
      {SDL_MESSAGEBOX_BUTTON_RETURNKEY_DEFAULT, kYes, "Yes"},
      {SDL_MESSAGEBOX_BUTTON_ESCAPEKEY_DEFAULT, kNo, "No"},
  };
  const bool yesNo = message.buttons == BoxButtons::YesNo;
  SDL_MessageBoxData data{};
  data.flags = iconFlag(message.icon) | SDL_MESSAGEBOX_BUTTONS_LEFT_TO_RIGHT;
  data.window = nullptr;
  data.title = message.caption;
  data.message = message.text;
  data.numbuttons = yesNo ? 2 : 1;
  data.buttons = yesNo ? yesNoButtons : okButtons;

  int pressed = 0;
  if (SDL_ShowMessageBox(&data, &pressed) != 0) {
    std::fprintf(stderr, "(this message could not be shown in a box: %s)\n", SDL_GetError());
    return BoxAnswer::NotShown;
  }
  switch (pressed) {
    case kYes:
      return BoxAnswer::Yes;
    case kOk:
      return BoxAnswer::Ok;
    default:
      // Closing the box by its frame counts as the Escape answer.
      return yesNo ? BoxAnswer::No : BoxAnswer::Ok;
  }
}

}  // namespace orvane
