#pragma once

#include <gtest/gtest.h>

#include <string>

namespace diag::test {

// Expects the call to throw an Exception whose what() is exactly `text`. Any
// other exception escapes and fails the test.
template <typename Exception, typename Call>
void expect_throw_with(Call&& call, const std::string& text) {
  try {
    call();
    ADD_FAILURE() << "no exception, expected: " << text;
  } catch (const Exception& error) {
    EXPECT_EQ(std::string(error.what()), text);
  }
}

}  // namespace diag::test
