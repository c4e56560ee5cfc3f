// The names of the Base files, spelled as the system spells them, and
// their resolution to paths inside the folder that holds "Base".
//
// Names use "\" as directory separator and match existing files and folders
// without regard to ASCII letter case, so "Base\Words.dat" and
// "Base\Words.Dat" both reach a file stored as base/WORDS.DAT.
#pragma once

#include <string>
#include <string_view>

#include "env.h"

namespace sobesednik {

inline constexpr std::string_view kWordsDat = "Base\\Words.Dat";
// The same file, spelled as the window's creation spells it.
inline constexpr std::string_view kWordsDatAtCreate = "Base\\Words.dat";
inline constexpr std::string_view kW1Dat = "Base\\W1.Dat";
inline constexpr std::string_view kW2Dat = "Base\\W2.Dat";
inline constexpr std::string_view kPovtorDat = "Base\\Povtor.Dat";
inline constexpr std::string_view kXDat = "Base\\X.Dat";
inline constexpr std::string_view kPauseDat = "Base\\Pause.Dat";
// The user's name: one line of plain text, the name as a key that learns
// names took it. Missing or empty while no name is known; unlike the six
// files above, it is made by the first save and may be absent.
inline constexpr std::string_view kNameDat = "Base\\Name.Dat";
// The folder itself.
inline constexpr std::string_view kBaseFolder = "Base";

// Resolves `name` (components separated by "\" or "/") to a path below the
// folder `root`, through `env`. Each component that exists in its folder
// with exactly that spelling is taken as is (on a file system that ignores
// case, any spelling of it, taken as the entry is stored); otherwise the entries of the
// folder that equal it without regard to ASCII case are considered and the
// smallest of them in byte order is taken. A component that matches nothing,
// and every component after it, is kept as spelled. Never fails.
// Example: with /r/base/WORDS.DAT on disk,
// resolveBaseName(env, "/r", "Base\\Words.Dat") == "/r/base/WORDS.DAT".
// Whether the file that the system calls `name` is saved as plain text (CR
// LF after every line) rather than as RTF: Name.Dat, which a person reads
// and may write in any editor.
inline bool savedAsPlainText(std::string_view name) {
  return name == kNameDat;
}

std::string resolveBaseName(Env& env, const std::string& root, std::string_view name);

}  // namespace sobesednik
