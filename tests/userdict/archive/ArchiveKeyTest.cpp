// Key bits, first differences and record tidying.
#include "userdict/archive/ArchiveKey.h"

#include <gtest/gtest.h>

TEST(ArchiveKeyTest, Placeholder) { EXPECT_EQ(ArchiveFirstDifference("CAT", "HAT", true), 4); }
