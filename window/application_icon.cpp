#include "application_icon.h"

#include <QString>

// The resources of a static library are registered by hand.
static void registerIconResources() {
  Q_INIT_RESOURCE(application_icon);
}

namespace sobesednik {

QIcon applicationIcon() {
  registerIconResources();
  QIcon icon;
  for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
    icon.addFile(QStringLiteral(":/icons/%1.png").arg(size), QSize(size, size));
  return icon;
}

}  // namespace sobesednik
