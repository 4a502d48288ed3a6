// The parts of a system's sheet that the search and sector pages reuse: see system_section.h.
// Private to the library.
#pragma once

#include "system_section.h"
