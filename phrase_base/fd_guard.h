// A file descriptor of an Env, closed on every path out of a scope.
#pragma once

#include "env.h"

namespace sobesednik {

class FdGuard {
 public:
  FdGuard(Env& env, int fd) : env_(env), fd_(fd) {}
  ~FdGuard() {
    if (fd_ >= 0) env_.close(fd_);
  }
  FdGuard(const FdGuard&) = delete;
  FdGuard& operator=(const FdGuard&) = delete;

  int get() const { return fd_; }

  // Closes now and reports whether the close succeeded.
  bool close() {
    const int fd = fd_;
    fd_ = -1;
    return env_.close(fd) == 0;
  }

  // Hands the descriptor over without closing it.
  int release() {
    const int fd = fd_;
    fd_ = -1;
    return fd;
  }

 private:
  Env& env_;
  int fd_;
};

}  // namespace sobesednik
