/*
 * Builds the form's look from stock Qt parts: a font that falls back through several families, a
 * raised panel frame, a palette whose backgrounds take the button colour, and a menu that blanks
 * separator text before drawing.
 */
#include "form_look.h"

#include <QFrame>
#include <QPalette>
#include <QStyleOptionMenuItem>

namespace sobesednik {

QFont formFont() {
  QFont font;
  font.setFamilies({QStringLiteral("MS Sans Serif"), QStringLiteral("Tahoma"),
                    QStringLiteral("Liberation Sans"), QStringLiteral("Arial"),
                    QStringLiteral("DejaVu Sans")});
  font.setStyleHint(QFont::SansSerif);
  // Set in pixels, so the height does not follow the screen's logical dots per inch as a point
  // size would.
  font.setPixelSize(11);
  return font;
}

QFrame* newTabControl(const QString& name, QWidget* parent) {
  auto* frame = new QFrame(parent);
  frame->setObjectName(name);
  frame->setFrameStyle(QFrame::Panel | QFrame::Raised);
  frame->setLineWidth(1);
  return frame;
}

void useButtonFace(QWidget* widget) {
  QPalette palette = widget->palette();
  const QColor face = palette.color(QPalette::Button);
  palette.setColor(QPalette::Base, face);
  palette.setColor(QPalette::Window, face);
  widget->setPalette(palette);
}

void PlainSeparatorMenu::initStyleOption(QStyleOptionMenuItem* option,
                                         const QAction* action) const {
  QMenu::initStyleOption(option, action);
  if (action->isSeparator()) option->text.clear();
}

}  // namespace sobesednik
