#include "cp1251_text.h"

#include "cp1251.h"

namespace sobesednik {

QString fromCp1251(std::string_view bytes) {
  const std::string utf8 = cp1251ToUtf8(bytes);
  return QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size()));
}

std::optional<std::string> toCp1251(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  return utf8ToCp1251(std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
}

std::optional<QString> firstRefusedCharacter(const QString& text) {
  const QByteArray utf8 = text.toUtf8();
  const std::optional<std::string> refused = firstCharacterNotInCp1251(
      std::string_view(utf8.constData(), static_cast<std::size_t>(utf8.size())));
  if (!refused) return std::nullopt;
  return QString::fromUtf8(refused->data(), static_cast<qsizetype>(refused->size()));
}

}  // namespace sobesednik
