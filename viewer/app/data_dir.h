// Where the viewer's images are read from.
#pragma once

#include <string>

namespace orvane {

// "Data" when the working directory has a Data folder (the classic layout), otherwise the Data
// folder beside the executable (so a built program runs from anywhere). When neither exists,
// "Data" again, so that the missing-image message names the path the user expects.
std::string findDataDir(const std::string& executableDir);

}  // namespace orvane
