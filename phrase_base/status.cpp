/*
 * Out-of-line parts of Status: a failure owns a heap State while ok holds none, and copying
 * duplicates that State so each Status owns its own.
 */
#include "status.h"

namespace sobesednik {
namespace {

// One shared empty string lets path() and message() return a reference even for the ok status.
const std::string& emptyText() {
  static const std::string empty;
  return empty;
}

}  // namespace

Status Status::failure(Code code, std::string path, std::string message) {
  Status status;
  if (code == Code::kOk) code = Code::kIoError;  // a failure is never ok
  status.state_.reset(new State{code, std::move(path), std::move(message)});
  return status;
}

Status::Status(const Status& other)
    : state_(other.state_ ? std::make_unique<const State>(*other.state_) : nullptr) {}

Status& Status::operator=(const Status& other) {
  if (this != &other)
    state_ = other.state_ ? std::make_unique<const State>(*other.state_) : nullptr;
  return *this;
}

const std::string& Status::path() const {
  return state_ ? state_->path : emptyText();
}

const std::string& Status::message() const {
  return state_ ? state_->message : emptyText();
}

std::string Status::toString() const {
  if (!state_) return "ok";
  return state_->path.empty() ? state_->message : state_->path + ": " + state_->message;
}

}  // namespace sobesednik
