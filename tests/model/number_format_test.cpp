/*
 * Pins the comma grouping of whole numbers, sign included, from zero to both limits of long long.
 */
#include "model/number_format.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(NumberFormat, N0GroupsDigitsByThree) {
  struct Case {
    long long value;
    const char* text;
  };
  // LLONG_MIN has no positive counterpart in its type, so a formatter that simply negates its
  // input would overflow on the last case.
  const Case cases[] = {
      {0, "0"},
      {5, "5"},
      {999, "999"},
      {1000, "1,000"},
      {5000, "5,000"},
      {123456, "123,456"},
      {1234567, "1,234,567"},
      {-999, "-999"},
      {-1000, "-1,000"},
      {-50000, "-50,000"},
      {LLONG_MAX, "9,223,372,036,854,775,807"},
      {LLONG_MIN, "-9,223,372,036,854,775,808"},
  };
  for (const Case& c : cases) EXPECT_EQ(VelModel::FormatN0(c.value), c.text) << c.value;
}

}  // namespace
