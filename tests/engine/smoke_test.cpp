/*
 * Checks that RoundToInt takes the half 2.5 down to 2, not up.
 */
#include <gtest/gtest.h>

#include "platform/core/math.h"

TEST(Smoke, Builds) { EXPECT_EQ(eng::RoundToInt(2.5f), 2); }
