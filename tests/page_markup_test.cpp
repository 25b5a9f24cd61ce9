// The page's text rules, on the host.
#include <gtest/gtest.h>

#include <cstdio>

#include "form/PageMarkup.h"

namespace {

// The ratios browsers report at their zoom steps and on real screens,
// rounded through float as Chromium does: each lies inside its own query's
// range, and the neighbouring steps lie outside it.
TEST(PageMarkup, RatioQueryHoldsItsRatioAndNoOther) {
    const double ratios[] = {0.25,
                             0.3333333432674408,
                             0.5,
                             0.6666666865348816,
                             0.75,
                             0.8,
                             0.9,
                             1,
                             1.100000023841858,
                             1.25,
                             1.3333333730697632,
                             1.5,
                             1.75,
                             2,
                             2.625,
                             3,
                             4,
                             5};
    for (const double ratio : ratios) {
        double low = 0, high = 0;
        ASSERT_EQ(std::sscanf(PageMarkup::RatioQuery(ratio).c_str(),
                              "(min-resolution: %lfdppx) and (max-resolution: %lfdppx)", &low,
                              &high),
                  2)
            << PageMarkup::RatioQuery(ratio);
        EXPECT_LT(low, ratio);
        EXPECT_GT(high, ratio);
        for (const double other : ratios) {
            if (other != ratio) {
                EXPECT_FALSE(low <= other && other <= high) << ratio << " holds " << other;
            }
        }
    }
}

} // namespace
