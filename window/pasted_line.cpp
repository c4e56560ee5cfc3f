/*
 * Round-trips through UTF-8 to reuse the session layer's pastedLine().
 */
#include "pasted_line.h"

#include "pasted_text.h"
#include "qt_text.h"

namespace sobesednik {

QString pastedLine(const QString& pasted) {
  return qtText(sobesednik::pastedLine(std::string_view(utf8Text(pasted))));
}

}  // namespace sobesednik
