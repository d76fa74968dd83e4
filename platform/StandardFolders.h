#pragma once

// The desktop's folders are found where the settings, the lowest layer, can reach them.
#include "utilities/Directories.h"
