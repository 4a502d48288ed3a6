// Every box the viewer can show, with its exact caption and text.
#pragma once

#include "platform/message_box.h"

namespace orvane::messages {

constexpr BoxMessage kAskFullscreen{"Start FullScreen?",
                                    "Would You Like To Run In Fullscreen Mode?", BoxButtons::YesNo,
                                    BoxIcon::Question};
constexpr BoxMessage kFullscreenRefused{"Tolvek GL",
                                        "The Requested Fullscreen Mode Is Not Supported By\nYour "
                                        "Video Card. Use Windowed Mode Instead?",
                                        BoxButtons::YesNo, BoxIcon::Warning};
constexpr BoxMessage kWillClose{"ERROR", "Program Will Now Close.", BoxButtons::Ok, BoxIcon::Error};

// Set-up failures: the window is released before the box appears.
constexpr BoxMessage setupError(const char* text) {
  return BoxMessage{"ERROR", text, BoxButtons::Ok, BoxIcon::Warning};
}
constexpr const char* kWindowCreation = "Window Creation Error.";
constexpr const char* kNoContext = "Can't Create A GL Rendering Context.";
constexpr const char* kContextNotCurrent = "Can't Activate The GL Rendering Context.";
constexpr const char* kInitFailed = "Initialization Failed.";

// Tear-down failures: reported, and tear-down goes on.
constexpr BoxMessage kReleaseContextFailed{"SHUTDOWN ERROR", "Release Of DC And RC Failed.",
                                           BoxButtons::Ok, BoxIcon::Information};

}  // namespace orvane::messages
