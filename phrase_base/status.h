// Status: the outcome of one call of the Env (env.h). It is ok, or a failure
// with a code that callers branch on, the path the call was about and the
// system's own text of the failure ("No space left on device"):
//
//   Status s = env.rename(temporary, target);
//   if (s.code() == Status::Code::kNotEmpty) ...     // another program was quicker
//   if (!s.ok()) report(s.path() + ": " + s.message());
//
// An ok status holds nothing and costs one null pointer to make and copy.
#pragma once

#include <memory>
#include <string>

namespace sobesednik {

class [[nodiscard]] Status {
 public:
  enum class Code {
    kOk,
    kNotFound,          // nothing at the path, or a folder on its way is missing
    kNotAFolder,        // a folder was needed, something else is there
    kNotAFile,          // a file was needed, a folder is there
    kPermissionDenied,  // the permissions (or the folder's) refuse it
    kAlreadyExists,     // a new file or folder was to be made, the name is taken
    kNotEmpty,          // a folder to be removed or replaced holds entries
    kNoSpace,           // the disk, or the user's quota of it, is full
    kNoMemory,          // the program's memory ran out
    kBusy,              // a lock is held elsewhere
    kInvalidArgument,   // a request that can never succeed (a folder moved into itself)
    kIoError,           // any other failure
  };

  // The ok status.
  Status() = default;

  // A failure of `code` (not kOk) of a call about `path`, with the system's
  // `message`, which names no path.
  static Status failure(Code code, std::string path, std::string message);

  Status(const Status& other);
  Status& operator=(const Status& other);
  Status(Status&&) noexcept = default;
  Status& operator=(Status&&) noexcept = default;
  ~Status() = default;

  bool ok() const { return state_ == nullptr; }
  Code code() const { return state_ == nullptr ? Code::kOk : state_->code; }
  // Empty for the ok status.
  const std::string& path() const;
  const std::string& message() const;

  // "ok", or "<path>: <message>" for a log or a test's message.
  std::string toString() const;

 private:
  struct State {
    Code code;
    std::string path;
    std::string message;
  };
  std::unique_ptr<const State> state_;
};

}  // namespace sobesednik
