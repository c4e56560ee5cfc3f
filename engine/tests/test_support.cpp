/*
 * Implements BaseFolderTest by forwarding each file operation to the TestBase it owns, whose
 * CountingEnv counts the loads and saves of Words.Dat.
 */
#include "test_support.h"

namespace sobesednik::testing {

// io_ is declared before base_, so it is set first; base_ then takes ownership of the same
// CountingEnv, while io_ keeps a plain pointer to it.
BaseFolderTest::BaseFolderTest()
    : io_(new CountingEnv("Words.Dat")), base_(std::unique_ptr<MemoryEnv>(io_)) {}

void BaseFolderTest::writeBase(const std::string& file, const std::vector<std::string>& utf8Lines) {
  base_.writePlain(file, cpLines(utf8Lines));
}

void BaseFolderTest::writeBaseBytes(const std::string& file,
                                    const std::vector<std::string>& lines) {
  base_.writePlain(file, lines);
}

std::vector<std::string> BaseFolderTest::readBase(const std::string& file) const {
  return base_.lines(file);
}

std::string BaseFolderTest::rawBase(const std::string& file) const {
  return base_.raw(file);
}

void BaseFolderTest::removeBase(const std::string& file) {
  base_.remove(file);
}

void BaseFolderTest::makeReadOnly(const std::string& file) {
  base_.setMode(file, 0444);
}

void BaseFolderTest::removeBaseFolder() {
  for (const std::string& file : base_.entries()) base_.remove(file);
  base_.memory()->removeFolder(base_.base());
}

}  // namespace sobesednik::testing
