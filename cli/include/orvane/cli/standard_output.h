// Standard output as orvane-roll and orvane-catalogue finish it: what they print through stdio,
// and the exit status that says whether it got there. Failures are said on stderr under the
// program's name; a signal that cut the output short is the status, not the failed write it
// caused. No SDL, no GL.
#pragma once

#include <string>

namespace orvane {

// Writes `text` to standard output through stdio; false when it could not all be written.
bool writeText(const std::string& text);

// Says "PROGRAM: could not write the output: REASON" (REASON from `error`, an errno); kFailed.
int writeFailed(const std::string& program, int error);

// Flushes standard output and returns the run's status: the signal's (130, 143) when one was
// caught, kFailed after writeFailed when the output could not be written, else kDone.
int finishOutput(const std::string& program);

}  // namespace orvane
