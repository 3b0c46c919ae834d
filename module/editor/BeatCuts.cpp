/*
 * Finds the beats on either side of each evenly spaced change by binary search and takes the
 * nearer one if it is close enough.
 */
#include "module/editor/BeatCuts.h"

#include <algorithm>
#include <cmath>

namespace pulsereel {

std::vector<float> BeatCutTimes(const std::vector<float>& timing, std::vector<double> beats) {
    // The negated comparisons turn NaN away as well.
    if (timing.size() < 3 || !(timing[0] >= 2) || !(timing[2] > 0)) return {};
    // A count far past any slideshow's slots would only make a long list.
    constexpr float kMostPhotos = 1000;
    const auto changes = static_cast<int>(std::min(timing[0], kMostPhotos)) - 1;
    const double interval = timing[2];
    std::sort(beats.begin(), beats.end());
    std::vector<float> times;
    for (int k = 1; k <= changes; ++k) {
        const double due = k * interval;
        double at = due;
        const auto next = std::lower_bound(beats.begin(), beats.end(), due);
        double nearest = interval;  // farther than any accepted move
        if (next != beats.end()) nearest = *next - due;
        // With interval 4 and beats 3.5 and 8.9, the changes due at 4 and 8 move to 3.5 and 8.9.
        // On a tie the earlier beat wins.
        if (next != beats.begin() && due - *(next - 1) <= std::fabs(nearest)) nearest = *(next - 1) - due;
        if (std::fabs(nearest) <= interval / 4) at = due + nearest;
        times.push_back(static_cast<float>(at));
    }
    return times;
}

}  // namespace pulsereel
