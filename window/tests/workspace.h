// A fresh temporary folder that is the current directory while the object
// lives, with a "Base" folder whose files tests write as Windows-1251 lines.
#pragma once

#include <QDir>
#include <QString>
#include <QTemporaryDir>
#include <QTest>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <optional>
#include <string>
#include <string_view>

#include "cp1251.h"

namespace sobesednik::testing {

// Characters that Windows-1251 cannot hold, typed or pasted in tests.
inline const QString kNotInCp1251[] = {QStringLiteral("日"), QStringLiteral("ä"),
                                       QStringLiteral("😀")};

class Workspace {
 public:
  Workspace() : m_previous(QDir::currentPath()) {
    QDir::setCurrent(m_folder.path());
    QDir().mkdir(QStringLiteral("Base"));
  }
  ~Workspace() { QDir::setCurrent(m_previous); }
  Workspace(const Workspace&) = delete;
  Workspace& operator=(const Workspace&) = delete;

  // Writes Base/`name` as the given UTF-8 lines, each converted to
  // Windows-1251 and ended by CR LF.
  static void write(const std::string& name, std::initializer_list<std::string_view> lines) {
    std::string bytes;
    for (std::string_view line : lines) {
      std::optional<std::string> converted = utf8ToCp1251(line);
      QVERIFY2(converted.has_value(), line.data());
      bytes += *converted + "\r\n";
    }
    std::ofstream out("Base/" + name, std::ios::binary | std::ios::trunc);
    out << bytes;
    QVERIFY(out.good());
  }

  // The bytes of Base/`name`, or "" when it does not exist.
  static std::string read(const std::string& name) {
    std::ifstream in("Base/" + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }

  static void remove(const std::string& name) { std::filesystem::remove("Base/" + name); }

  // A small phrase base of six files: "привет" is answered by its key, other
  // statements from W2.Dat, questions from W1.Dat.
  static void writeSmallBase() {
    write("Words.Dat", {"Ключи", "ПРИВЕТ^Здравствуй!;"});
    write("W1.Dat", {"Не знаю."});
    write("W2.Dat", {"Расскажи ещё."});
    write("Povtor.Dat", {"Ты повторяешься."});
    write("X.Dat", {"Не груби."});
    write("Pause.Dat", {"Ну что же ты молчишь?"});
  }

 private:
  QTemporaryDir m_folder;
  QString m_previous;
};

}  // namespace sobesednik::testing
