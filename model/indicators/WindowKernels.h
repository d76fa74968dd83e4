#pragma once

#include "model/indicators/DataSourceBasic.h"

namespace Dazorez {

// Window arithmetic shared by the primitive indicators. Every call sums its window afresh in
// single precision, in index order: the results depend on that order, so no running totals.

float windowSum(const DataSourcePtr& source, int count, int start);
// 0 for an empty window rather than a division by zero.
float windowMean(const DataSourcePtr& source, int count, int start);
// The first of equal values wins; count 0 or 1 gives the value at start.
float windowMin(const DataSourcePtr& source, int count, int start);
float windowMax(const DataSourcePtr& source, int count, int start);
// The rises (falls, as positive numbers) of the count steps from start to start + count.
float windowSumUp(const DataSourcePtr& source, int count, int start);
float windowSumDown(const DataSourcePtr& source, int count, int start);
// Population forms around a given mean; 0 for an empty window and exactly 0 for a window of
// equal values.
float windowStdDev(const DataSourcePtr& source, float mean, int count, int start);
float windowMeanDeviation(const DataSourcePtr& source, float mean, int count, int start);
// Net move over the last period steps divided by the path length; 0 for a flat stretch.
float efficiencyRatio(const DataSourcePtr& source, int period, int index);
// x·wx + y·wy, rounded to float once.
float weightedSum(float x, float y, float wx, float wy);

} // namespace Dazorez
