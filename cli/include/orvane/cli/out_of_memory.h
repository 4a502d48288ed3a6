// Running out of memory ends every program the same way: one line, "PROGRAM: out of memory", on
// stderr and status 1 (kFailed), never an abort with the runtime's words. No SDL, no GL.
#pragma once

#include <functional>

namespace orvane {

// Runs `body`, a program's work, and returns its status; a std::bad_alloc out of it becomes the
// line and kFailed once everything it made is gone (a temporary file removed, say). Where memory
// runs out on a thread that does not hand the failure to the main thread, the program ends with
// the line and kFailed at once. `program` must outlive the call.
int runWithinMemory(const char* program, const std::function<int()>& body);

}  // namespace orvane
