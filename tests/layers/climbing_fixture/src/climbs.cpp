// A source that reaches another library's private header by climbing.
#include "../../survey/src/html_page.h"
