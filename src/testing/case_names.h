// Names of parameterised test cases, made from each case's own words, so that the test list
// (ctest -N) names every case the same way in every build and a run can pick one by name
// (ctest -R, --rerun-failed, ctest's saved timings).
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace sl::testing {

// The words as a test name: "letters and digits as typed" is LettersAndDigitsAsTyped,
// "std::terminate" StdTerminate. Letters and digits are kept and each word begins with a
// capital; anything else only parts the words. A name that would begin with a digit, or be
// empty, begins with "Case". Two cases whose words give one name stop the test binary when its
// tests are listed, so a clash shows at the build.
std::string testNameOf(std::string_view words);

// The name generator of cases that carry their words in a member:
// INSTANTIATE_TEST_SUITE_P(Table, Suite, ::testing::Values(...), namedBy(&Case::what)).
template <class Case>
auto namedBy(const char* Case::*words) {
  return [words](const ::testing::TestParamInfo<Case>& info) { return testNameOf(info.param.*words); };
}

}  // namespace sl::testing
