// Compiled as a source of the library under test would be: it sees that library's public headers
// and those of the libraries it links, nothing else.
#include ORVANE_PROBE_HEADER
