// The menu bar worked from the keyboard as in a desktop program: F10 opens
// the first menu; Alt, pressed and released alone, marks the first menu, after
// which Down (or Enter) opens it, Left and Right move along the bar and Esc or
// Alt again leaves it. The mnemonics of the menus (Alt+С for «&Система») work
// as usual.
#pragma once

class QMenu;
class QMenuBar;
class QWidget;

namespace sobesednik {

// Gives `bar`, the menu bar of `window`, these keys; `first` is the menu that
// F10 opens. The F10 shortcut is an action of `window` named "OpenMenuF10";
// the bar gets a style of its own that draws as the application's does.
void addMenuKeys(QWidget* window, QMenuBar* bar, QMenu* first);

}  // namespace sobesednik
