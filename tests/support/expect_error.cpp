/*
 * Converts UTF-8 test literals to Windows-1251 bytes, line by line in cpLines; a literal that
 * cannot be converted records a test failure and yields an empty string.
 */
#include "expect_error.h"

#include <optional>

#include "cp1251.h"

namespace sobesednik::testing {

std::string cp(std::string_view utf8) {
  std::optional<std::string> bytes = utf8ToCp1251(utf8);
  if (!bytes) ADD_FAILURE() << "not convertible to Windows-1251: " << utf8;
  return bytes.value_or(std::string());
}

std::vector<std::string> cpLines(const std::vector<std::string>& utf8Lines) {
  std::vector<std::string> lines;
  for (const std::string& line : utf8Lines) lines.push_back(cp(line));
  return lines;
}

}  // namespace sobesednik::testing
