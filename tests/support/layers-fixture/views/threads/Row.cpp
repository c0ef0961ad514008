// A view that includes only what lies below it.
#include "design/Theme.h"
#include "views/threads/Row.h"
