/*
 * Gives a test a Base folder, either in a MemoryEnv under /home/user or in a fresh temporary
 * folder on disk, and then builds the BaseFolder over that Env. Every file helper takes one of two
 * routes: the MemoryEnv helpers in memory, or std::filesystem and streams on disk. The destructor
 * removes only the disk folder.
 */
#include "test_base.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

#include "base_file.h"
#include "cp1251.h"
#include "paths.h"
#include "rtf_writer.h"
#include "temporary_folder.h"

namespace sobesednik::testing {
namespace {

// Test phrases are written as UTF-8, so they are converted here. The conversion throws rather than
// write a line that Windows-1251 cannot hold.
std::string cp1251(std::string_view utf8) {
  std::optional<std::string> bytes = utf8ToCp1251(utf8);
  if (!bytes) throw std::invalid_argument("not convertible to Windows-1251");
  return *bytes;
}

}  // namespace

TestBase::TestBase(Where where) {
  if (where == Where::kMemory) {
    memory_ = std::make_unique<MemoryEnv>();
    env_ = memory_.get();
    location_ = "/home/user";
    // makeFolders also makes /home and /home/user, which a fresh tree, holding only "/", lacks.
    memory_->makeFolders(location_ + "/Base");
  } else {
    env_ = &defaultEnv();
    location_ = makeTemporaryFolder();
    std::filesystem::create_directory(fsPath(base()));
  }
  // Built only once Base exists, over whichever Env was chosen above.
  folder_ = std::make_unique<BaseFolder>(location_, *env_);
}

// memory_ is declared before env_, so memory_.get() already returns the moved MemoryEnv when env_
// is set.
TestBase::TestBase(std::unique_ptr<MemoryEnv> env) : memory_(std::move(env)), env_(memory_.get()) {
  location_ = "/home/user";
  memory_->makeFolders(location_ + "/Base");
  folder_ = std::make_unique<BaseFolder>(location_, *env_);
}

TestBase::~TestBase() {
  // A set memory_ means nothing lies on disk; only a disk base has a temporary folder to remove.
  if (!memory_) removeTemporaryFolder(location_);
}

void TestBase::writePlain(std::string_view file, const std::vector<std::string>& lines) {
  std::string bytes;
  // For example, {"a", "b"} gives "a\r\nb\r\n".
  for (const std::string& line : lines) bytes += line + "\r\n";
  writeRaw(file, bytes);
}

void TestBase::writeRtf(std::string_view file, const std::vector<std::string>& lines) {
  writeRaw(file, writeRtfLines(lines));
}

void TestBase::writeRaw(std::string_view file, std::string_view bytes) {
  if (memory_) {
    memory_->writeFile(path(file), bytes);
    return;
  }
  std::ofstream out(fsPath(path(file)), std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  // close flushes the stream, so the check below also catches a failed write of buffered bytes.
  out.close();
  if (!out.good()) throw std::runtime_error("cannot write " + path(file));
}

std::string TestBase::raw(std::string_view file) const {
  if (memory_) return memory_->readFile(path(file));
  std::ifstream in(fsPath(path(file)), std::ios::binary);
  // A missing file leaves the stream failed, and the result is then "".
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::map<std::string, std::string> TestBase::rawFiles() const {
  std::map<std::string, std::string> files;
  for (const std::string& file : kBaseFiles) files[file] = raw(file);
  // Name.Dat is read beside the six Base files, so comparisons of whole bases also see it.
  files["Name.Dat"] = raw("Name.Dat");
  return files;
}

std::vector<std::string> TestBase::lines(std::string_view file) const {
  return decodeBaseFile(raw(file));
}

bool TestBase::exists(std::string_view file) const {
  if (memory_) return memory_->exists(path(file));
  return std::filesystem::exists(fsPath(path(file)));
}

void TestBase::remove(std::string_view file) {
  if (memory_) {
    (void)memory_->deleteFile(path(file));
    return;
  }
  std::filesystem::remove(fsPath(path(file)));
}

void TestBase::setMode(std::string_view file, unsigned mode) {
  const std::string target = file.empty() ? base() : path(file);
  if (memory_) {
    memory_->setMode(target, mode);
  } else {
    std::error_code error;
    // The bits replace the whole mode; for example, 0500 takes write permission away from the
    // owner.
    std::filesystem::permissions(fsPath(target), static_cast<std::filesystem::perms>(mode), error);
    if (error) throw std::runtime_error("cannot set the mode of " + target);
  }
}

std::vector<std::string> TestBase::entries() const {
  std::vector<std::string> names;
  (void)env_->listFolder(base(), &names);
  // Sorted so that a test can compare the list with a fixed one.
  std::sort(names.begin(), names.end());
  return names;
}

void TestBase::writeStarterBase() {
  // Each phrase goes through cp1251, so it reaches the file as the Windows-1251 bytes that
  // writePlain expects.
  writePlain("Words.Dat", {cp1251("Фразы")});
  writePlain("W1.Dat", {cp1251("Да.")});
  writePlain("W2.Dat", {cp1251("Ну и?")});
  writePlain("Povtor.Dat", {cp1251("Ты повторяешься.")});
  writePlain("X.Dat", {cp1251("Не груби.")});
  writePlain("Pause.Dat", {cp1251("Скучно.")});
}

}  // namespace sobesednik::testing
