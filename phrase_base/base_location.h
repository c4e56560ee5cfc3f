// Where the phrase base lives: the one rule by which both programs choose
// their Base folder, once, when they start.
//
//   1. A folder named "Base" (in any letter case) in the current folder is
//      the base, whatever it holds; a Base without Words.Dat then fails at
//      the startup load as it always has.
//   2. Otherwise the per-user base, $XDG_DATA_HOME/sobesednik/Base, or
//      $HOME/.local/share/sobesednik/Base when XDG_DATA_HOME is unset, empty
//      or relative; on Windows, where the user's application data folder is
//      given, <application data>/Sobesednik/Base. When it does not exist it is first made from the
//      starter base: the starter's files are copied into a hidden folder beside it, flushed, and
//      that folder is renamed into place, so a copy cut off half way is never taken for a base.
//      Copies left by programs that were killed while copying are removed by the next one.
//
// A folder named on the command line (locateGivenBase) replaces both steps.
// Every file-system call goes through `env`; the process's current folder
// and environment come in as values (see processBaseInputs in
// starter_base.h), so the rule runs on a MemoryEnv as well as on disk:
//
//   BaseLocation where = locateBase({"/home/u", "", "/home/u", "/usr/share/sobesednik/Base"}, env);
//   // where.location == "/home/u/.local/share/sobesednik", where.made on the first start
//   BaseFolder folder(where.location, env);
#pragma once

#include <optional>
#include <string>

#include "env.h"
#include "status.h"

namespace sobesednik {

// What the rule is given.
struct BaseLocationInputs {
  std::string currentFolder;  // absolute; empty when unknown (then step 1 is skipped)
  std::string xdgDataHome;    // the environment's XDG_DATA_HOME; empty when unset
  std::string home;           // the environment's HOME; empty when unset
  std::string starterBase;    // the Base folder that a new per-user base is copied from
  // Windows: the user's roaming application data folder, which then takes
  // the place of XDG_DATA_HOME and HOME; empty elsewhere.
  std::string appData;
};

// Why there is no base to use.
struct BaseLocationError {
  enum class Kind {
    kNoDataFolder,   // neither the application data folder, XDG_DATA_HOME nor HOME is absolute
    kNoStarterBase,  // the per-user base must be made, and `path` (the starter) is no folder
    kNotAFolder,     // the per-user `path` exists and is no folder
    kCannotMake,     // making the per-user base `path` failed as `cause` tells
  };
  Kind kind;
  std::string path;
  Status cause;  // kCannotMake: the failure of the file system, with its message
};

// What the rule chose.
struct BaseLocation {
  enum class Where { kCurrentFolder, kPerUser, kGiven };
  Where where = Where::kCurrentFolder;
  // The folder that holds Base, the location a BaseFolder is made with; with
  // kNoDataFolder, the current folder.
  std::string location;
  // The Base folder itself, spelled as found (or "<location>/Base").
  std::string base;
  // The per-user base was made from `starterBase` just now.
  bool made = false;
  std::string starterBase;
  // Set when the per-user base is missing and could not be made; the loads
  // of the base then fail as they must.
  std::optional<BaseLocationError> error;
};

// Chooses the base by the two steps above, making the per-user base when it
// is missing. Never throws; a failure is returned in `error`, and a copy that
// failed half way is removed (or, if even that fails, left hidden for the
// next start to remove).
BaseLocation locateBase(const BaseLocationInputs& inputs, Env& env);

// The base named by the user: `folder` is a folder that holds "Base" (in any
// letter case), or else, when its own name is "Base" in any case, that Base
// folder itself. A relative `folder` is taken from `currentFolder`. Any other
// folder is taken as the location all the same, so the loads fail as they do
// in a folder without Base. Makes nothing.
// Example: with /d/base on disk, locateGivenBase("/d/base", "/", env).location == "/d".
BaseLocation locateGivenBase(const std::string& folder, const std::string& currentFolder, Env& env);

}  // namespace sobesednik
