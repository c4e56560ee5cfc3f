// The error of a wait for the Base folder that was ended by the folder
// object's interrupt flag (BaseFolder::interruptWaitsWith) before the folder
// came free: nothing was locked, loaded or saved. It is no BaseFileError,
// since no file failed: a caller that was asked to stop just stops.
#pragma once

#include <exception>

namespace sobesednik {

class WaitInterrupted : public std::exception {
 public:
  const char* what() const noexcept override {
    return "the wait for the Base folder was interrupted";
  }
};

}  // namespace sobesednik
