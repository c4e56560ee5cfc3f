// An in-memory Base folder for the window tests, whose files tests write and
// read as UTF-8 lines, and the fixed-draw random source the window is given.
#pragma once

#include <QString>
#include <QTest>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "cp1251.h"
#include "random_sources.h"
#include "test_base.h"

namespace sobesednik::testing {

// Characters that Windows-1251 cannot hold, typed or pasted in tests.
inline const QString kNotInCp1251[] = {QStringLiteral("日"), QStringLiteral("ä"),
                                       QStringLiteral("😀")};

class Workspace {
 public:
  BaseFolder& folder() { return m_base.folder(); }
  MemoryEnv& env() { return *m_base.memory(); }

  // Writes Base/`name` as the given UTF-8 lines, each converted to
  // Windows-1251 and ended by CR LF.
  void write(const std::string& name, std::initializer_list<std::string_view> lines) {
    std::string bytes;
    for (std::string_view line : lines) {
      std::optional<std::string> converted = utf8ToCp1251(line);
      QVERIFY2(converted.has_value(), line.data());
      bytes += *converted + "\r\n";
    }
    m_base.writeRaw(name, bytes);
  }

  void writeRaw(const std::string& name, const std::string& bytes) { m_base.writeRaw(name, bytes); }

  // The bytes of Base/`name`, or "" when it does not exist.
  std::string read(const std::string& name) const { return m_base.raw(name); }

  void remove(const std::string& name) { m_base.remove(name); }

  // A small phrase base of six files: "привет" is answered by its key, other
  // statements from W2.Dat, questions from W1.Dat.
  void writeSmallBase() {
    write("Words.Dat", {"Ключи", "ПРИВЕТ^Здравствуй!;"});
    write("W1.Dat", {"Не знаю."});
    write("W2.Dat", {"Расскажи ещё."});
    write("Povtor.Dat", {"Ты повторяешься."});
    write("X.Dat", {"Не груби."});
    write("Pause.Dat", {"Ну что же ты молчишь?"});
  }

 private:
  TestBase m_base{TestBase::Where::kMemory};
};

}  // namespace sobesednik::testing
