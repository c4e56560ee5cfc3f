#include "menu_keys.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QProxyStyle>
#include <QWidget>

namespace sobesednik {

namespace {

// The application's style, with Alt alone taking the keyboard to the menu
// bar (Qt leaves that to the styles of Windows).
class AltKeyNavigationStyle : public QProxyStyle {
 public:
  int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                QStyleHintReturn* answer) const override {
    if (hint == SH_MenuBar_AltKeyNavigation) return 1;
    return QProxyStyle::styleHint(hint, option, widget, answer);
  }
};

}  // namespace

void addMenuKeys(QWidget* window, QMenuBar* bar, QMenu* first) {
  auto* style = new AltKeyNavigationStyle;
  style->setParent(bar);
  bar->setStyle(style);

  auto* openFirst = new QAction(window);
  openFirst->setObjectName(QStringLiteral("OpenMenuF10"));
  openFirst->setShortcut(QKeySequence(Qt::Key_F10));
  window->addAction(openFirst);
  QObject::connect(openFirst, &QAction::triggered, bar,
                   [bar, first] { bar->setActiveAction(first->menuAction()); });
}

}  // namespace sobesednik
