// Windows-1251 literals and the check of a BaseFileError, for GoogleTest.
#pragma once

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base_file_error.h"

namespace sobesednik::testing {

// Windows-1251 bytes of a UTF-8 literal, so tests can be written in Russian.
std::string cp(std::string_view utf8);

// The same lines, each converted by cp().
std::vector<std::string> cpLines(const std::vector<std::string>& utf8Lines);

// Expects `call` to throw BaseFileError of `kind` with exactly `message`;
// `what` names the case in every failure.
template <typename Call>
void expectBaseFileError(Call&& call, BaseFileError::Kind kind, const std::string& message,
                         const std::string& what = "") {
  try {
    call();
    ADD_FAILURE() << what << ": no error";
  } catch (const BaseFileError& e) {
    EXPECT_EQ(e.kind(), kind) << what;
    EXPECT_EQ(std::string(e.what()), message) << what;
  }
}

// Expects `call` to throw BaseFileError with exactly `message`, whatever its
// kind.
template <typename Call>
void expectBaseFileError(Call&& call, const std::string& message, const std::string& what = "") {
  try {
    call();
    ADD_FAILURE() << what << ": no error";
  } catch (const BaseFileError& e) {
    EXPECT_EQ(std::string(e.what()), message) << what;
  }
}

// The BaseFileError that `call` throws, or nothing when it throws none.
template <typename Call>
std::optional<BaseFileError> caughtBaseFileError(Call&& call) {
  try {
    call();
  } catch (const BaseFileError& e) {
    return e;
  }
  return std::nullopt;
}

}  // namespace sobesednik::testing
