// Modal message boxes. Every box's text is also written to stderr, so the message survives in
// terminals and logs, and when no box can be shown at all.
#pragma once

namespace orvane {

enum class BoxIcon { Error, Warning, Information, Question };
enum class BoxButtons { Ok, YesNo };
// NotShown: the box could not be displayed (no display, no fonts); the caller picks the answer.
enum class BoxAnswer { Ok, Yes, No, NotShown };

struct BoxMessage {
  const char* caption;
  const char* text;
  BoxButtons buttons;
  BoxIcon icon;
};

// Shows the box and waits for the answer. Return answers Yes (or Ok), Escape answers No.
BoxAnswer showMessageBox(const BoxMessage& message);

}  // namespace orvane
