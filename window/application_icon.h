// The program's identity on the desktop: the id of its desktop entry and
// AppStream metadata, which is also the name of its icon, and the icon
// itself, compiled into the program from desktop/icons.
#pragma once

#include <QIcon>

namespace sobesednik {

// "io.github.sobesednik.sobesednik": the desktop entry is <id>.desktop.
inline constexpr char kApplicationId[] = "io.github.sobesednik.sobesednik";

// The icon in every size of desktop/icons (16 to 256 pixels), for the
// window's title bar and task switcher.
QIcon applicationIcon();

}  // namespace sobesednik
