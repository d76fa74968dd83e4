// Precompiled headers of the GUI library.
#pragma once
#ifdef __cplusplus
#include "pch_core.h"
#include <QtWidgets>
#endif
