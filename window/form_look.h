// How the form and its controls look: the designed font, frames drawn like
// tab controls without tabs, the button-face background, and a menu whose
// separators show no text.
#pragma once

#include <QFont>
#include <QMenu>

class QFrame;
class QWidget;

namespace sobesednik {

// The form's font: MS Sans Serif 8 points where it exists (11 pixels high at
// 96 dots per inch), otherwise the nearest sans serif at the same height.
QFont formFont();

// A frame named `name` in `parent`, drawn like a tab control that has no tabs.
QFrame* newTabControl(const QString& name, QWidget* parent);

// Gives `widget` the button-face colour as the background of its text.
void useButtonFace(QWidget* widget);

// A menu whose separator lines show no text: a separator that carries a
// shortcut is still drawn as a plain line.
class PlainSeparatorMenu : public QMenu {
 public:
  using QMenu::QMenu;

 protected:
  void initStyleOption(QStyleOptionMenuItem* option, const QAction* action) const override;
};

}  // namespace sobesednik
