// The test programs' entry. They link with -municode, whose start-up code
// calls wmain; GoogleTest's own gtest_main only has main.
#include <gtest/gtest.h>

int wmain(int argc, wchar_t** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
