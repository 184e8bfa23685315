#pragma once

#include <gtest/gtest.h>

#include <exception>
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

// What `read` finds in the exception `error` holds when it is an Error; a
// Found of its defaults when it is of any other class.
template <typename Error, typename Found>
Found caught_as(const std::exception_ptr& error, Found (*read)(const Error&)) {
  try {
    std::rethrow_exception(error);
  } catch (const Error& caught) {
    return read(caught);
  } catch (...) {
    return Found{};
  }
}

}  // namespace diag::test
