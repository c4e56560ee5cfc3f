// Where a program finds the starter base, the Base folder that a new
// per-user base is copied from, and the inputs of the location rule
// (base_location.h) for the running process.
//
// An installed program finds the starter base beside its own executable:
// <bin>/../share/sobesednik/Base, so /usr/bin/sobesednik finds
// /usr/share/sobesednik/Base, and a package unpacked anywhere finds its own;
// on Windows it is the folder StarterBase beside the program where the
// installer put it, and otherwise (the portable zip) the folder Base beside
// the program. The installer's name is never "Base", so a program started in
// its install folder never takes the starter base for the user's base.
// A program run from the build tree it was built in (when the build keeps
// the checkout's paths, SOBESEDNIK_STARTER_BASE_FROM_CHECKOUT) finds the
// checkout's data/Base instead.
#pragma once

#include <string>

#include "base_location.h"
#include "env.h"

namespace sobesednik {

struct StarterBasePlaces {
  // The build tree, and the checkout's data/Base for programs inside it;
  // both empty for a build without the checkout's paths.
  std::string buildTree;
  std::string checkoutBase;
  // The starter base relative to the folder of the executable.
  std::string besideExecutable;
  // The starter base as an installer puts it beside the executable, under a
  // name that is not a base's; taken before `besideExecutable` when it is a
  // folder. Empty when there is none.
  std::string installedBesideExecutable;
  // The installed starter base, for when the executable's path is unknown.
  std::string installed;
};

// The starter base of the executable at `executable` (absolute, every
// symbolic link followed; empty when unknown). `places.buildTree` must be
// absolute with its links followed, too. `env` tells only whether the
// installer's starter base is a folder.
// Example: starterBaseFor("/opt/x/usr/bin/sobesednik-term",
//   {"", "", "../share/sobesednik/Base", "", "/usr/share/sobesednik/Base"}, env)
//   == "/opt/x/usr/share/sobesednik/Base".
std::string starterBaseFor(const std::string& executable, const StarterBasePlaces& places,
                           Env& env);

// The places compiled into this build.
StarterBasePlaces builtInStarterBasePlaces();

// The inputs of the location rule for this process: its current folder,
// XDG_DATA_HOME, HOME (the user's home folder from the password database
// when HOME is unset) and the starter base of its executable
// (/proc/self/exe), through `env` where files are concerned. On Windows the
// user's roaming application data folder takes the place of XDG_DATA_HOME and
// HOME, and the executable is GetModuleFileNameW's (process_places_*.cpp).
BaseLocationInputs processBaseInputs(Env& env);

}  // namespace sobesednik
