// The render threads run every job of a batch exactly once, batch after batch.
#include <gtest/gtest.h>

#include <atomic>
#include <vector>

#include "engine/render/RenderWorkers.h"

namespace pulsereel::test {
namespace {

TEST(Workers, EveryJobOnceAcrossManyBatches) {
    for (int threads : {1, 2, 5}) {
        RenderWorkers workers(threads);
        EXPECT_EQ(workers.threads(), threads);
        workers.Run(0, [](int) { FAIL() << "no job expected"; });
        for (int batch = 0; batch < 200; ++batch) {
            const int count = 1 + batch % 37;
            std::vector<std::atomic<int>> runs(static_cast<std::size_t>(count));
            workers.Run(count, [&](int i) { runs[static_cast<std::size_t>(i)].fetch_add(1); });
            for (int i = 0; i < count; ++i) ASSERT_EQ(runs[static_cast<std::size_t>(i)].load(), 1) << threads << " " << batch;
        }
    }
}

}  // namespace
}  // namespace pulsereel::test
