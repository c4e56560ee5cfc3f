// The window's edge for text: the session layer speaks UTF-8, Qt QString.
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace sobesednik {

// UTF-8 text as a QString, and back.
inline QString qtText(std::string_view utf8) {
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}
inline std::string utf8Text(const QString& text) {
  const QByteArray bytes = text.toUtf8();
  return std::string(bytes.constData(), static_cast<std::size_t>(bytes.size()));
}

}  // namespace sobesednik
