#pragma once

#include <QRect>

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace Dazorez {
namespace test {

// No two of the placed labels cover one another.
inline void expectNoneOverlap(const std::vector<QRect>& labels)
{
    for (std::size_t i = 0; i < labels.size(); ++i)
        for (std::size_t j = i + 1; j < labels.size(); ++j)
            EXPECT_FALSE(labels[i].intersects(labels[j])) << i << " and " << j;
}

} // namespace test
} // namespace Dazorez
