/*
 * Tests Status, the result type of fallible operations. A default Status is ok, with an empty path
 * and message. A failure keeps its code, path and message through copy, assignment and move.
 * toString puts "path: " before the message only when a path is set.
 */
#include "status.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <utility>

namespace sobesednik {
namespace {

using Code = Status::Code;

TEST(Status, OkHoldsNothing) {
  const Status ok;
  EXPECT_TRUE(ok.ok());
  EXPECT_EQ(ok.code(), Code::kOk);
  EXPECT_EQ(ok.path(), "");
  EXPECT_EQ(ok.message(), "");
  EXPECT_EQ(ok.toString(), "ok");
}

TEST(Status, FailureKeepsItsCodePathAndMessageThroughCopiesAndMoves) {
  const struct {
    Code code;
    const char* path;
    const char* message;
    const char* text;
  } cases[] = {
      {Code::kNoSpace, "/b/.W1.Dat.7.0.tmp", "No space left on device",
       "/b/.W1.Dat.7.0.tmp: No space left on device"},
      {Code::kBusy, "/b/Base", "Resource temporarily unavailable",
       "/b/Base: Resource temporarily unavailable"},
      {Code::kIoError, "", "out of memory", "out of memory"},
      {Code::kOk, "/x", "a failure is never ok", "/x: a failure is never ok"},
  };
  for (const auto& c : cases) {
    const Status failed = Status::failure(c.code, c.path, c.message);
    // A failure made with kOk is stored as kIoError, since a failure is never ok.
    const Code expected = c.code == Code::kOk ? Code::kIoError : c.code;
    Status copy = failed;
    Status assigned;
    assigned = copy;
    Status moved = std::move(copy);
    // The moved-from copy is left unchecked; only the source, the assigned copy and the move
    // target are compared.
    for (const Status* s : std::initializer_list<const Status*>{&failed, &assigned, &moved}) {
      EXPECT_FALSE(s->ok()) << c.text;
      EXPECT_EQ(s->code(), expected) << c.text;
      EXPECT_EQ(s->path(), c.path) << c.text;
      EXPECT_EQ(s->message(), c.message) << c.text;
      EXPECT_EQ(s->toString(), c.text) << c.text;
    }
    // Assigning a default Status must replace the failure completely.
    assigned = Status();
    EXPECT_TRUE(assigned.ok()) << c.text << ": an ok status assigned over a failure";
  }
}

}  // namespace
}  // namespace sobesednik
