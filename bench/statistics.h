// SPDX-License-Identifier: GPL-3.0-or-later
// The figures a benchmark prints of its runs: the least and the middle one.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

namespace bench {

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : 0.5 * (values[n / 2 - 1] + values[n / 2]);
}

inline double Min(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

}  // namespace bench
