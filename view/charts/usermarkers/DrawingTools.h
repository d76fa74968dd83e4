#pragma once

// The nine drawing tools of the price chart, for the code that makes and loads any of them.

#include "view/charts/usermarkers/Arrow.h"
#include "view/charts/usermarkers/FibonacciRetracement.h"
#include "view/charts/usermarkers/FibonacciTimeZone.h"
#include "view/charts/usermarkers/HorizontalLine.h"
#include "view/charts/usermarkers/Note.h"
#include "view/charts/usermarkers/Rectangle.h"
#include "view/charts/usermarkers/Ruler.h"
#include "view/charts/usermarkers/TrendLine.h"
#include "view/charts/usermarkers/VerticalLine.h"
