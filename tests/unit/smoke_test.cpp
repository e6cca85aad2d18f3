/*
 * Pins kMaxTextLength at 32767, so a changed limit fails here.
 */
#include <gtest/gtest.h>

#include "system/text.h"

TEST(Text, LimitIsTheLongestText) { EXPECT_EQ(kMaxTextLength, 32767u); }
