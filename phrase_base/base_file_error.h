// Errors of the phrase base: a Base file that cannot be opened, read, created
// or written. The message is the system's own text, with the file name as the
// system spells it ("Base\Words.Dat") and without a final full stop; whoever
// shows it to the user adds the full stop. Beside it the error keeps the
// whole path of the file and what the system said went wrong, so that a
// person can be told which file and why.
#pragma once

#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "status.h"

namespace sobesednik {

class BaseFileError : public std::runtime_error {
 public:
  enum class Kind {
    kCannotOpen,        // "Cannot open file %s": a load could not open the file
    kLoadStream,        // "Failed to Load Stream": the file was opened, reading failed
    kCannotCreate,      // "Cannot create file %s": a save could not create the file
    kSaveStream,        // "Failed to Save Stream": writing the new content failed
    kBusy,              // another program held the Base folder for too long (the person reads
                        // a text of the session layer instead)
    kUnfinishedCommit,  // "Failed to Save Stream": a commit cut off earlier could not be
                        // completed at the file named (the person is told what to do)
  };

  // Builds the error of `kind` for the file that the system calls `name`,
  // whose whole path is `path` (empty when not known), and the failure of
  // the system that caused it (`cause`, ok when none is known).
  BaseFileError(Kind kind, std::string_view name, std::string path = {}, Status cause = {});

  Kind kind() const { return kind_; }
  // The whole path of the file, or empty.
  const std::string& path() const { return detail_->path; }
  // What failed underneath; ok when the error names no failure of the system.
  const Status& cause() const { return detail_->cause; }

 private:
  struct Detail {
    std::string path;
    Status cause;
  };
  Kind kind_;
  std::shared_ptr<const Detail> detail_;  // shared, so that copying never throws
};

}  // namespace sobesednik
