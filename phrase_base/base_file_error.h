// Errors of the phrase base: a Base file that cannot be opened, read, created
// or written. The message is the system's own text, with the file name as the
// system spells it ("Base\Words.Dat") and without a final full stop; whoever
// shows it to the user adds the full stop.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace sobesednik {

class BaseFileError : public std::runtime_error {
 public:
  enum class Kind {
    kCannotOpen,    // "Cannot open file %s": a load could not open the file
    kLoadStream,    // "Failed to Load Stream": the file was opened, reading failed
    kCannotCreate,  // "Cannot create file %s": a save could not create the file
    kSaveStream,    // "Failed to Save Stream": writing the new content failed
    kBusy,          // another program held the Base folder for too long (the person reads
                    // a text of the session layer instead)
  };

  // Builds the error of `kind` for the file that the system calls `name`.
  BaseFileError(Kind kind, std::string_view name);

  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

}  // namespace sobesednik
