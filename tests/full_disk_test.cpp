// A disk that fills up while the system learns. On a real file system (a
// small tmpfs mounted for the test; skipped where mounting is not allowed) and
// through the Env seam (always): a save that runs out of space fails with
// "Failed to Save Stream", the file it was to replace is byte for byte as it
// was, no temporary file stays, and the say command ends as a failing command
// does: what it saved before stays saved, the transcript, the input line and
// the conversation state are as they were. Once there is room again, the
// same command completes and nothing is lost.
#include <sys/mount.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>

#include "base_file.h"
#include "base_file_error.h"
#include "base_folder.h"
#include "base_names.h"
#include "env.h"
#include "expect_error.h"
#include "random_sources.h"
#include "reply_engine.h"
#include "shown_dialogue.h"
#include "test_base.h"

namespace sobesednik {
namespace {

using testing::cp;
using testing::cpLines;
using testing::TestBase;

enum class Disk { kTmpfs, kSeam };

void PrintTo(Disk disk, std::ostream* out) {
  *out << (disk == Disk::kTmpfs ? "a 256 KB tmpfs" : "the Env seam");
}

// Writes fail with kNoSpace once `room` bytes have been written, as a full
// disk fails them; a write that would pass the limit writes what fits.
class FullDiskEnv : public EnvWrapper {
 public:
  FullDiskEnv() : EnvWrapper(defaultEnv()) {}

  std::size_t room = std::numeric_limits<std::size_t>::max();

  Status newWritableFile(const std::string& path, std::unique_ptr<WritableFile>* file) override {
    return limited(EnvWrapper::newWritableFile(path, file), file);
  }
  Status reopenTruncated(const std::string& path, std::unique_ptr<WritableFile>* file) override {
    return limited(EnvWrapper::reopenTruncated(path, file), file);
  }

 private:
  class Limited : public WritableFileWrapper {
   public:
    Limited(FullDiskEnv& env, std::unique_ptr<WritableFile> file)
        : WritableFileWrapper(std::move(file)), env_(env) {}
    Status append(std::string_view data) override {
      const std::size_t fits = std::min(data.size(), env_.room);
      Status status = WritableFileWrapper::append(data.substr(0, fits));
      if (!status.ok()) return status;
      env_.room -= fits;
      if (fits < data.size())
        return Status::failure(Status::Code::kNoSpace, "", "No space left on device");
      return status;
    }

   private:
    FullDiskEnv& env_;
  };

  Status limited(Status status, std::unique_ptr<WritableFile>* file) {
    if (status.ok()) *file = std::make_unique<Limited>(*this, std::move(*file));
    return status;
  }
};

// Key lines enough for a Words.Dat of about 100 KB, far more than the room
// that is left; the key of the reply «Как жизнь» comes first.
std::vector<std::string> bigWords() {
  std::vector<std::string> lines = {cp("Фразы"), cp("КАК ЖИЗНЬ^")};
  for (int i = 0; i < 600; ++i)
    lines.push_back(cp("КЛЮЧ " + std::to_string(i) + " ПРО ДОЛГУЮ ЖИЗНЬ^Ответ на ключ " +
                       std::to_string(i) + ".;"));
  return lines;
}

class FullDiskTest : public ::testing::TestWithParam<Disk> {
 protected:
  static constexpr std::size_t kRoomLeft = 16 * 1024;

  void SetUp() override {
    if (GetParam() == Disk::kTmpfs) {
      if (::mount("tmpfs", base_.base().c_str(), "tmpfs", 0, "size=256k") != 0)
        GTEST_SKIP() << "cannot mount a 256 KB tmpfs here (" << std::strerror(errno)
                     << "); the full disk is shown through the Env seam only";
      mounted_ = true;
    }
    base_.writeRtf("Words.Dat", bigWords());
    base_.writePlain("W1.Dat", cpLines({"Отлично."}));
    base_.writePlain("W2.Dat", cpLines({"Как жизнь"}));
    base_.writePlain("Povtor.Dat", cpLines({"Ты повторяешься."}));
    base_.writePlain("X.Dat", cpLines({"Не груби."}));
    base_.writePlain("Pause.Dat", cpLines({"Скучно."}));
  }

  void TearDown() override {
    if (mounted_) ::umount2(base_.base().c_str(), MNT_DETACH);
  }

  // Leaves `room` bytes free: on the tmpfs a filler file takes the rest.
  void fillDisk(std::size_t room) {
    if (GetParam() == Disk::kSeam) {
      env_.room = room;
      return;
    }
    const std::filesystem::path filler = base_.path("filler");
    {
      std::ofstream out(filler, std::ios::binary);
      const std::string block(4096, 'x');
      while (out.write(block.data(), static_cast<std::streamsize>(block.size()))) {
      }
    }
    std::filesystem::resize_file(filler, std::filesystem::file_size(filler) - room);
    fillers_.push_back("filler");
  }

  void makeRoom() {
    env_.room = std::numeric_limits<std::size_t>::max();
    for (const std::string& name : fillers_) base_.remove(name);
    fillers_.clear();
  }

  // The entries of Base but the filler.
  std::vector<std::string> baseEntries() const {
    std::vector<std::string> names = base_.entries();
    std::erase(names, "filler");
    return names;
  }

  TestBase base_{TestBase::Where::kDisk};
  FullDiskEnv env_;
  // The Base folder as the say command reaches it: through the full disk.
  BaseFolder folder_{base_.location(), env_};
  bool mounted_ = false;
  std::vector<std::string> fillers_;
};

TEST_P(FullDiskTest, SaveThatRunsOutOfSpaceKeepsTheOldFile) {
  const std::string old = base_.raw("Words.Dat");
  std::vector<std::string> lines = decodeBaseFile(old);
  lines.push_back(cp("НОВЫЙ КЛЮЧ^"));
  for (std::size_t room : {std::size_t{0}, std::size_t{4096}, kRoomLeft}) {
    fillDisk(room);
    testing::expectBaseFileError([&] { folder_.saveLines(kWordsDat, lines); },
                                 BaseFileError::Kind::kSaveStream, "Failed to Save Stream",
                                 "room " + std::to_string(room));
    EXPECT_EQ(base_.raw("Words.Dat"), old) << "room " << room;
    EXPECT_EQ(baseEntries(), testing::kBaseFiles) << "room " << room;
    makeRoom();
  }
  folder_.saveLines(kWordsDat, lines);
  EXPECT_EQ(base_.folder().loadLines(kWordsDat), lines);
}

TEST_P(FullDiskTest, SayCommandOnAFullDiskFailsAndCompletesOnceThereIsRoom) {
  testing::FixedDraw random(59);  // the last line of every file; an idle threshold of 60
  testing::ShownDialogue transcript(folder_, random);
  const ReplyEngine& engine = transcript.engine;

  transcript.say(cp("здравствуй"));  // the first command files and learns nothing: «Как жизнь.»
  ASSERT_EQ(transcript.count(), 2u);
  transcript.idleTick();
  transcript.idleTick();
  const std::string words = base_.raw("Words.Dat");
  const auto transcriptBefore = transcript.lines;

  // Room for filing the input in W2.Dat, not for a new Words.Dat.
  fillDisk(kRoomLeft);
  testing::expectBaseFileError([&] { transcript.say(cp("пока")); },
                               BaseFileError::Kind::kSaveStream, "Failed to Save Stream",
                               "the say command");
  EXPECT_EQ(base_.raw("Words.Dat"), words) << "the key was not to be saved in part";
  EXPECT_EQ(base_.folder().loadLines(kW2Dat), cpLines({"Как жизнь", "пока"}))
      << "filed before the failure";
  EXPECT_EQ(baseEntries(), testing::kBaseFiles);
  EXPECT_EQ(transcript.lines, transcriptBefore);
  EXPECT_EQ(engine.state().PrevReply, cp("Как жизнь"));
  EXPECT_EQ(engine.state().PrevReplyKey, cp("КАК ЖИЗНЬ"));
  EXPECT_EQ(engine.state().IdleCount, 2);

  // Pressing the button again with room on the disk repeats the whole
  // command: it files the input once more, adds the key and attaches the
  // phrase to the key of «Как жизнь», which moves to the end.
  makeRoom();
  transcript.say(cp("пока"));
  ASSERT_EQ(transcript.count(), 4u);
  EXPECT_EQ(transcript.line(2), cp("Пока."));
  EXPECT_EQ(base_.folder().loadLines(kW2Dat), cpLines({"Как жизнь", "пока", "пока"}));
  std::vector<std::string> expected = decodeBaseFile(words);
  expected.erase(expected.begin() + 1);
  expected.push_back(cp("ПОКА^"));
  expected.push_back(cp("КАК ЖИЗНЬ^Пока.;"));
  EXPECT_EQ(base_.folder().loadLines(kWordsDat), expected);
  EXPECT_EQ(baseEntries(), testing::kBaseFiles);
}

INSTANTIATE_TEST_SUITE_P(Disks, FullDiskTest, ::testing::Values(Disk::kTmpfs, Disk::kSeam),
                         [](const ::testing::TestParamInfo<Disk>& info) {
                           return info.param == Disk::kTmpfs ? "Tmpfs" : "Seam";
                         });

}  // namespace
}  // namespace sobesednik
