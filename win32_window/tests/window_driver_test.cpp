// sobesednik.exe driven as a person works it, from another process: a
// dialogue and its colours and files, the keys of the input line, the copy,
// menu and exit keys pressed as the keyboard presses them, refused
// characters, the busy box, a teach from a file and the loading text of a
// large base. The program and the starter base come in SOBESEDNIK_PROGRAM
// and SOBESEDNIK_STARTER_BASE; each test runs the program in a folder of its
// own with a copy of the starter base.
#include <gtest/gtest.h>

#include <windows.h>

#include <commctrl.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base_file_error.h"
#include "base_folder.h"
#include "base_names.h"
#include "control_ids.h"
#include "cp1251.h"
#include "texts.h"
#include "upper_fold.h"
#include "wide_text.h"
#include "window_driver.h"

namespace sobesednik::win32 {
namespace {

namespace fs = std::filesystem;

constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kGrey = RGB(150, 150, 150);

// A path from the environment variable `name`; a Unix path is taken through
// Wine's drive Z:.
fs::path pathFromEnvironment(const char* name) {
  const char* value = std::getenv(name);
  if (value == nullptr) return {};
  std::string path(value);
  if (path.starts_with('/')) path = "Z:" + path;
  return fs::path(wide(path)).make_preferred();
}

std::wstring w(std::string_view utf8Text) {
  return wide(utf8Text);
}

class WindowTest : public testing::Test {
 protected:
  void SetUp() override {
    program_ = pathFromEnvironment("SOBESEDNIK_PROGRAM");
    const fs::path starter = pathFromEnvironment("SOBESEDNIK_STARTER_BASE");
    ASSERT_TRUE(fs::exists(program_)) << "SOBESEDNIK_PROGRAM";
    ASSERT_TRUE(fs::is_directory(starter)) << "SOBESEDNIK_STARTER_BASE";
    folder_ = fs::temp_directory_path() /
              (L"sobesednik-window-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
               w(testing::UnitTest::GetInstance()->current_test_info()->name()));
    fs::remove_all(folder_);
    fs::create_directories(folder_ / L"Base");
    for (const fs::directory_entry& file : fs::directory_iterator(starter))
      if (file.path().extension() == L".Dat")
        fs::copy_file(file.path(), folder_ / L"Base" / file.path().filename());
  }

  void TearDown() override {
    driver_.reset();
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  // Starts the program and waits until its base has loaded.
  WindowDriver& start() {
    driver_ = std::make_unique<WindowDriver>(program_.wstring(), folder_.wstring());
    EXPECT_TRUE(driver_->started()) << driver_->failure();
    EXPECT_TRUE(waitFor([this] { return driver_->panelText(0) == w(text::loaded()); }))
        << "the base loads";
    return *driver_;
  }

  // Waits for `count` lines in the transcript and returns them.
  std::vector<TranscriptLine> waitForLines(std::size_t count) {
    std::vector<TranscriptLine> lines;
    EXPECT_TRUE(waitFor([&] {
      lines = driver_->transcript();
      return lines.size() >= count;
    })) << count
        << " lines";
    return lines;
  }

  std::vector<std::string> baseLines(std::string_view name) {
    BaseFolder folder(utf8(folder_.wstring()));
    return folder.loadLines(name);
  }

  fs::path program_;
  fs::path folder_;
  std::unique_ptr<WindowDriver> driver_;
};

// Three phrases said by Enter, keypad Enter and the button, and Del for a
// fourth: each shown in black with its reply in red, the line emptied, and
// from the second phrase on the phrase filed in W1.Dat after a question and
// in W2.Dat otherwise, and its key learned in Words.Dat. Then the last lesson
// forgotten and a new dialogue.
TEST_F(WindowTest, DialogueInBlackAndRedAndTheBaseFilesItWrites) {
  WindowDriver& window = start();
  struct Case {
    const wchar_t* phrase;
    const char* how;
  } cases[] = {
      {L"Зюзюкающий квазикрокодил", "Enter"},
      {L"Бурундумбра шмыгает", "keypad Enter"},
      {L"Флюгегехаймен тырбыр", "button"},
      {L"Пырмыдон хрюкотает", "Del"},
  };
  std::vector<TranscriptLine> lines;
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    window.type(c.phrase);
    if (std::string_view(c.how) == "Enter") window.press(VK_RETURN);
    if (std::string_view(c.how) == "keypad Enter") window.press(VK_RETURN, true);
    if (std::string_view(c.how) == "button") window.clickSay();
    if (std::string_view(c.how) == "Del") window.press(VK_DELETE);
    lines = waitForLines(2 * (i + 1));
    ASSERT_EQ(lines.size(), 2 * (i + 1)) << c.how;
    // The phrase as the engine shows it: with a full stop where it has none.
    EXPECT_EQ(lines[2 * i].text, std::wstring(c.phrase) + L".") << c.how;
    EXPECT_EQ(lines[2 * i].colour, kBlack) << c.how;
    EXPECT_FALSE(lines[2 * i + 1].text.empty()) << c.how;
    EXPECT_EQ(lines[2 * i + 1].colour, kRed) << c.how;
    EXPECT_EQ(window.inputText(), L"") << c.how;
  }

  const std::vector<std::string> words = baseLines(kWordsDat);
  const std::vector<std::string> w1 = baseLines(kW1Dat);
  const std::vector<std::string> w2 = baseLines(kW2Dat);
  auto learned = [&](const std::string& phrase) {
    const std::string key = upperFold(phrase);
    for (const std::string& line : words)
      if (line.starts_with(key + "^")) return true;
    return false;
  };
  auto endsWith = [](const std::vector<std::string>& file, const std::string& line) {
    for (const std::string& l : file)
      if (l == line) return true;
    return false;
  };
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    const std::string phrase = *utf8ToCp1251(utf8(cases[i].phrase));
    if (i == 0) {
      // Nothing came before the first phrase to attach it to.
      EXPECT_FALSE(learned(phrase)) << cases[i].how;
      EXPECT_FALSE(endsWith(w1, phrase) || endsWith(w2, phrase)) << cases[i].how;
      continue;
    }
    const bool afterQuestion = lines[2 * i - 1].text.find(L'?') != std::wstring::npos;
    EXPECT_TRUE(learned(phrase)) << cases[i].how;
    EXPECT_EQ(endsWith(w1, phrase), afterQuestion) << cases[i].how;
    EXPECT_EQ(endsWith(w2, phrase), !afterQuestion) << cases[i].how;
  }

  // «Забыть последний урок» greys the lines of the newest lesson from its
  // phrase on and says so in panel 1; «Новый диалог» empties the transcript.
  const std::wstring panel1 = window.panelText(1);
  window.command(kN7ForgetLesson);
  ASSERT_TRUE(waitFor([&] { return window.panelText(1) != panel1; })) << "the notice";
  lines = window.transcript();
  ASSERT_EQ(lines.size(), 2 * std::size(cases));
  for (std::size_t i = 0; i < lines.size(); ++i)
    EXPECT_EQ(lines[i].colour, i < lines.size() - 2 ? (i % 2 == 0 ? kBlack : kRed) : kGrey)
        << "line " << i;
  window.command(kN2NewDialogue);
  EXPECT_TRUE(waitFor([&] { return window.transcript().empty(); })) << "a new dialogue";
}

// Del, Enter, keypad Enter and the button on an empty line say nothing;
// the next phrase is the first line of the transcript.
TEST_F(WindowTest, DelAndEnterOnAnEmptyLineSayNothing) {
  WindowDriver& window = start();
  window.press(VK_DELETE);
  window.press(VK_RETURN);
  window.press(VK_RETURN, true);
  window.clickSay();
  EXPECT_TRUE(window.transcript().empty());
  window.type(L"Привет");
  window.press(VK_RETURN);
  const std::vector<TranscriptLine> lines = window.transcript();
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_EQ(lines[0].text, L"Привет.");
}

// The text on the clipboard, or "(none)".
std::wstring clipboardText() {
  std::wstring text = L"(none)";
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* units = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = units;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void emptyClipboard() {
  ASSERT_TRUE(waitFor([] { return OpenClipboard(nullptr) != 0; }));
  EmptyClipboard();
  CloseClipboard();
}

// Real key presses, as the keyboard gives them to the window in front: Ctrl+C
// and Ctrl+Insert in the input line copy what is chosen in the transcript,
// F10 and a lone Alt open the menu bar, Ctrl+Q ends the program.
TEST_F(WindowTest, CopyMenuAndExitKeys) {
  WindowDriver& window = start();
  window.type(L"Привет");
  window.press(VK_RETURN);
  const std::vector<TranscriptLine> lines = waitForLines(2);
  ASSERT_EQ(lines[0].text, L"Привет.");
  ASSERT_TRUE(window.bringToFront()) << "the window in front, the input line focused";
  const HWND transcript = window.control(kRichEdit1);
  struct Copy {
    WORD key;
    int from, to;
    std::wstring text;
  } copies[] = {{'C', 0, 7, L"Привет."}, {VK_INSERT, 3, 6, L"вет"}};
  for (const Copy& copy : copies) {
    emptyClipboard();
    SendMessageW(transcript, EM_SETSEL, copy.from, copy.to);
    WindowDriver::chord({VK_CONTROL, copy.key});
    EXPECT_TRUE(waitFor([&] { return clipboardText() == copy.text; }, std::chrono::seconds(10)))
        << "key " << copy.key << ": " << utf8(clipboardText());
  }
  for (const WORD key : {WORD{VK_F10}, WORD{VK_MENU}}) {
    WindowDriver::chord({key});
    EXPECT_TRUE(waitFor([&] { return window.inMenuMode(); }, std::chrono::seconds(10)))
        << "key " << key;
    WindowDriver::chord({VK_ESCAPE});
    EXPECT_TRUE(waitFor([&] { return !window.inMenuMode(); }, std::chrono::seconds(10)))
        << "key " << key << ", then Escape";
  }
  EXPECT_EQ(window.inputText(), L"") << "no key went into the line as text";
  WindowDriver::chord({VK_CONTROL, 'Q'});
  EXPECT_EQ(window.waitForEnd(std::chrono::seconds(20)), std::optional<DWORD>(0));
}

// A character that Windows-1251 lacks, typed or pasted, is not taken and is
// named in panel 1; a paste of several lines becomes one line.
TEST_F(WindowTest, RefusedCharactersAreNamedAndPastesBecomeOneLine) {
  WindowDriver& window = start();
  struct Case {
    const char* name;
    const wchar_t* typed;
    const wchar_t* pasted;
    const wchar_t* input;
    const char* refused;
  } cases[] = {
      {"letters", L"да", nullptr, L"да", nullptr},
      {"é typed", L"é", nullptr, L"да", "é"},
      {"smile typed", L"\u263A", nullptr, L"да", "\u263A"},
      {"emoji typed", L"\U0001F600", nullptr, L"да", "\U0001F600"},
      {"lines pasted", nullptr, L" раз\r\nдва\n", L"да раз два", nullptr},
      {"é pasted", nullptr, L"café", L"да раз два", "é"},
  };
  for (const Case& c : cases) {
    if (c.typed != nullptr) window.type(c.typed);
    if (c.pasted != nullptr) {
      ASSERT_TRUE(OpenClipboard(nullptr)) << c.name;
      EmptyClipboard();
      const std::size_t bytes = (wcslen(c.pasted) + 1) * sizeof(wchar_t);
      HGLOBAL data = GlobalAlloc(GMEM_MOVEABLE, bytes);
      memcpy(GlobalLock(data), c.pasted, bytes);
      GlobalUnlock(data);
      SetClipboardData(CF_UNICODETEXT, data);
      CloseClipboard();
      SendMessageW(window.control(kEdit1), WM_PASTE, 0, 0);
    }
    EXPECT_EQ(window.inputText(), c.input) << c.name;
    if (c.refused != nullptr) {
      EXPECT_EQ(window.panelText(1), w(text::refusedCharacter(c.refused))) << c.name;
    }
  }
}

// A say command on a Base folder that another program holds ends after two
// seconds with the busy box; the phrase stays in the line and is said once
// the folder is free.
TEST_F(WindowTest, BusyBoxWhenAnotherProgramHoldsTheFolder) {
  WindowDriver& window = start();
  BaseFolder folder(utf8(folder_.wstring()));
  {
    BaseFolder::Lock held = folder.lock();
    window.type(L"Привет");
    const auto pressed = std::chrono::steady_clock::now();
    window.post(VK_RETURN);
    HWND box = nullptr;
    ASSERT_TRUE(waitFor([&] { return (box = window.dialog(w(text::applicationTitle()))); }))
        << "the busy box";
    EXPECT_GE(std::chrono::steady_clock::now() - pressed, std::chrono::milliseconds(1500));
    EXPECT_NE(WindowDriver::boxText(box).find(
                  w(text::errorMessage(BaseFileError(BaseFileError::Kind::kBusy, "Base")))),
              std::wstring::npos)
        << utf8(WindowDriver::boxText(box));
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    ASSERT_TRUE(waitFor([&] { return !IsWindow(box); })) << "the box closes";
  }
  EXPECT_EQ(window.inputText(), L"Привет");
  EXPECT_TRUE(window.transcript().empty());
  window.press(VK_RETURN);
  EXPECT_EQ(waitForLines(2).size(), 2u);
}

BOOL CALLBACK findFileNameEdit(HWND hwnd, LPARAM data) {
  wchar_t name[64] = L"";
  GetClassNameW(hwnd, name, 64);
  if (_wcsicmp(name, L"Edit") != 0 || !IsWindowVisible(hwnd)) return TRUE;
  *reinterpret_cast<HWND*>(data) = hwnd;
  return FALSE;
}

// Teaches `file` through «Обучить из файла…» and the system's file dialog;
// returns the summary box, or nullptr (the step that failed is reported).
HWND teachFrom(WindowDriver& window, const fs::path& file) {
  window.command(kN5Teach);
  HWND chooser = nullptr;
  if (!waitFor([&] { return (chooser = window.dialog(w(text::teachDialogTitle()))); })) {
    ADD_FAILURE() << "the file dialog";
    return nullptr;
  }
  HWND name = nullptr;
  if (!waitFor([&] {
        EnumChildWindows(chooser, findFileNameEdit, reinterpret_cast<LPARAM>(&name));
        return name != nullptr;
      })) {
    ADD_FAILURE() << "the file name box";
    return nullptr;
  }
  SendMessageW(name, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(file.wstring().c_str()));
  PostMessageW(chooser, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(chooser, IDOK)));
  HWND summary = nullptr;
  if (!waitFor([&] { return (summary = window.dialog(w(text::applicationTitle()))); })) {
    ADD_FAILURE() << "the summary";
    return nullptr;
  }
  return summary;
}

// «Обучить из файла…»: the system's file dialog, the teach, and the summary
// box with the skipped line; panel 1 shows the new count of learned phrases.
TEST_F(WindowTest, TeachFromAFileShowsTheSummary) {
  WindowDriver& window = start();
  const fs::path file = folder_ / L"урок.txt";
  std::ofstream(file, std::ios::binary)
      << "Привет, как дела?\nХорошо, а у тебя?\nТоже хорошо.\ncafé ☺\nДо свидания!\n";

  HWND summary = teachFrom(window, file);
  ASSERT_NE(summary, nullptr);
  const std::wstring message = WindowDriver::boxText(summary);
  EXPECT_NE(message.find(L"Строка 4: символа «é» нет в кодировке Windows-1251, пропущена."),
            std::wstring::npos)
      << utf8(message);
  PostMessageW(summary, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(waitFor([&] { return !IsWindow(summary); })) << "the summary closes";
  // Panel 1 shows the count that the summary names.
  const std::wstring count = L"Загружено фраз выученных программой: ";
  const std::size_t at = message.find(count);
  ASSERT_NE(at, std::wstring::npos) << utf8(message);
  const long long learned = std::stoll(message.substr(at + count.size()));
  EXPECT_EQ(window.panelText(1), w(text::learned(learned))) << utf8(message);
  // The input takes text again.
  window.type(L"Привет");
  window.press(VK_RETURN);
  EXPECT_EQ(waitForLines(2).size(), 2u);
}

// «Забыть последний урок» right after a teach takes the whole teach back:
// every Base file holds the lines it held before it.
TEST_F(WindowTest, ForgettingTheLessonAfterATeachRestoresTheFiles) {
  WindowDriver& window = start();
  const fs::path file = folder_ / L"урок.txt";
  std::ofstream(file, std::ios::binary)
      << "Куда летят квазикрокодилы?\nНа юг, к бурундумбрам.\nА зачем?\nПогреться.\n";
  // The lines of the six files: a file written again may change its form
  // (plain text becomes rich text), not its lines.
  auto snapshot = [&] {
    std::vector<std::vector<std::string>> files;
    for (std::string_view name : {kWordsDat, kW1Dat, kW2Dat, kXDat, kPauseDat, kPovtorDat})
      files.push_back(baseLines(name));
    return files;
  };
  const std::vector<std::vector<std::string>> before = snapshot();

  HWND summary = teachFrom(window, file);
  ASSERT_NE(summary, nullptr);
  PostMessageW(summary, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(waitFor([&] { return !IsWindow(summary); })) << "the summary closes";
  ASSERT_NE(snapshot(), before) << "the teach wrote the files";

  const std::wstring panel1 = window.panelText(1);
  window.command(kN7ForgetLesson);
  ASSERT_TRUE(waitFor([&] { return window.panelText(1) != panel1; })) << "the notice";
  const std::vector<std::vector<std::string>> after = snapshot();
  ASSERT_EQ(after.size(), before.size());
  for (std::size_t i = 0; i < after.size(); ++i) EXPECT_EQ(after[i], before[i]) << "file " << i;
  // Once the notice has been read, panel 1 counts the keys as they are again.
  PostMessageW(window.window(), WM_TIMER, kNoticeTimer, 0);
  const std::wstring recounted =
      w(text::learned(static_cast<long long>(before.front().size()) - 1));
  EXPECT_TRUE(waitFor([&] { return window.panelText(1) == recounted; }))
      << utf8(window.panelText(1)) << " instead of " << utf8(recounted);
}

// Without a mouse: «Правка» → «Почему такой ответ?» on the last reply, and
// the context-menu key or Shift+F10 in the input line on a reply selected in
// the transcript opens the reply menu for that line.
TEST_F(WindowTest, ReplyItemsWorkFromTheKeyboard) {
  WindowDriver& window = start();
  window.type(L"Привет");
  window.press(VK_RETURN);
  window.type(L"бздыщ фыр");
  window.press(VK_RETURN);
  const std::vector<TranscriptLine> lines = waitForLines(4);
  const std::wstring title = w(text::applicationTitle());
  // Why the reply of line `line` came: what the box says; the box closed.
  auto whyBox = [&](int command) {
    window.command(command);
    HWND box = nullptr;
    EXPECT_TRUE(waitFor([&] { return (box = window.dialog(title)) != nullptr; })) << "no box";
    if (box == nullptr) return std::wstring();
    const std::wstring text = WindowDriver::boxText(box);
    PostMessageW(box, WM_COMMAND, IDOK, 0);
    EXPECT_TRUE(waitFor([&] { return !IsWindow(box); }));
    return text;
  };
  EXPECT_NE(whyBox(kWhyLastReply).find(L"ответ из памяти"), std::wstring::npos)
      << "the last reply came from memory";

  ASSERT_TRUE(window.bringToFront());
  const HWND transcript = window.control(kRichEdit1);
  const LONG replyStart = static_cast<LONG>(lines[0].text.size() + 1);  // line 1
  for (const std::initializer_list<WORD> keys :
       {std::initializer_list<WORD>{VK_APPS}, std::initializer_list<WORD>{VK_SHIFT, VK_F10}}) {
    SendMessageW(transcript, EM_SETSEL, replyStart, replyStart + 3);
    WindowDriver::chord(keys);
    ASSERT_TRUE(waitFor([&] { return window.inMenuMode(); }, std::chrono::seconds(10)))
        << "the reply menu opens";
    WindowDriver::chord({VK_ESCAPE});
    ASSERT_TRUE(waitFor([&] { return !window.inMenuMode(); }, std::chrono::seconds(10)));
    // The menu was the one of line 1, the reply to «Привет».
    EXPECT_NE(whyBox(kWhyReply).find(L"ключ « ПРИВЕТ »"), std::wstring::npos);
    ASSERT_TRUE(window.bringToFront());
  }
  EXPECT_EQ(window.inputText(), L"") << "no key went into the line as text";
}

// «Правка» → «База фраз…»: characters that Windows-1251 lacks refused in its
// fields, a search as one types, a key line added and one of its replies
// removed through the buttons, each change in Words.Dat, and «Закрыть» hides
// the window, which lets go of its lines until it opens again.
TEST_F(WindowTest, BaseWindowSearchesAndChangesWordsDat) {
  WindowDriver& window = start();
  window.command(kN8BaseWindow);
  HWND base = nullptr;
  ASSERT_TRUE(waitFor([&] { return (base = window.baseWindow()) && IsWindowVisible(base); }))
      << "the phrase-base window";
  HWND table = GetDlgItem(base, kBaseTable);
  const auto rows = [&] { return static_cast<int>(SendMessageW(table, LVM_GETITEMCOUNT, 0, 0)); };
  const auto click = [&](int id) {
    SendMessageW(base, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(base, id)));
  };
  const auto shown = [&] {
    wchar_t textShown[128] = L"";
    GetWindowTextW(GetDlgItem(base, kBaseShown), textShown, 128);
    return std::wstring(textShown);
  };
  // A character that Windows-1251 lacks is not taken, in the search field as
  // in the text field, and the window's status line names it.
  for (const int id : {kBaseSearch, kBaseText}) {
    HWND field = GetDlgItem(base, id);
    window.type(L"a☺b", field);
    wchar_t typed[64] = L"";
    SendMessageW(field, WM_GETTEXT, 64, reinterpret_cast<LPARAM>(typed));
    EXPECT_EQ(std::wstring(typed), L"ab") << "field " << id;
    wchar_t status[256] = L"";
    GetWindowTextW(GetDlgItem(base, kBaseStatus), status, 256);
    EXPECT_EQ(std::wstring(status), w(text::refusedCharacter("☺"))) << "field " << id;
    SendMessageW(field, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L""));
  }
  // Without a search every line is listed, Words.Dat's header row first.
  const std::size_t wordsLines = baseLines(kWordsDat).size() - 1;
  EXPECT_GT(rows(), static_cast<int>(wordsLines)) << "every line";
  EXPECT_EQ(window.listText(table, 0, 0), w(text::baseFileRow(kWordsDat, wordsLines)))
      << "the header row";
  EXPECT_EQ(window.listText(table, 1, 0), L"2") << "the first key line's number";

  struct Search {
    const wchar_t* query;
    int rows;
  } searches[] = {{L"зюзюкум", 0}, {L"пока-", 9}};
  for (const Search& search : searches) {
    SendMessageW(GetDlgItem(base, kBaseSearch), WM_SETTEXT, 0,
                 reinterpret_cast<LPARAM>(search.query));
    EXPECT_EQ(rows(), search.rows) << utf8(search.query);
    // A header row for Words.Dat, where every match is.
    EXPECT_EQ(shown(), w(text::baseShown(search.rows == 0 ? 0 : search.rows - 1, true)))
        << utf8(search.query);
  }
  EXPECT_EQ(window.listText(table, 1, 1), L" ПОКЕДА") << "the key column";

  // A key line added while its word is searched for shows up at once.
  SendMessageW(GetDlgItem(base, kBaseSearch), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(L"зюзюкум"));
  SendMessageW(GetDlgItem(base, kBaseText), WM_SETTEXT, 0,
               reinterpret_cast<LPARAM>(L"ЗЮЗЮКУМ^Первый ответ;Второй ответ;"));
  click(kBaseAddKey);
  ASSERT_EQ(rows(), 2) << "the added line";
  EXPECT_EQ(window.listText(table, 1, 1), L"ЗЮЗЮКУМ") << "its key";
  EXPECT_EQ(window.listText(table, 1, 2), L"Первый ответ;Второй ответ;") << "its replies";
  EXPECT_EQ(baseLines(kWordsDat).back(), *utf8ToCp1251("ЗЮЗЮКУМ^Первый ответ;Второй ответ;"))
      << "the end of Words.Dat";

  // Its first reply removed.
  window.chooseListItem(table, 1);
  HWND replies = GetDlgItem(base, kBaseReplies);
  ASSERT_EQ(SendMessageW(replies, LB_GETCOUNT, 0, 0), 2) << "the replies of the chosen key";
  SendMessageW(replies, LB_SETCURSEL, 0, 0);
  click(kBaseRemoveReply);
  EXPECT_EQ(baseLines(kWordsDat).back(), *utf8ToCp1251("ЗЮЗЮКУМ^Второй ответ;"))
      << "the reply removed";
  EXPECT_EQ(window.listText(table, 1, 2), L"Второй ответ;") << "the list follows";
  EXPECT_GT(GetWindowTextLengthW(GetDlgItem(base, kBaseStatus)), 0) << "what was done is told";

  click(kBaseClose);
  EXPECT_TRUE(waitFor([&] { return !IsWindowVisible(base); })) << "«Закрыть»";
  // Closed, it lets go of its copy of the files; opened again, it lists them
  // with the search it had.
  EXPECT_TRUE(waitFor([&] { return rows() == 0; })) << "nothing kept while closed";
  window.command(kN8BaseWindow);
  ASSERT_TRUE(waitFor([&] { return IsWindowVisible(base) && rows() == 2; })) << "opened again";
  EXPECT_EQ(window.listText(table, 1, 1), L"ЗЮЗЮКУМ");
}

// How many pixels of the screen in `area` are dark (text) and light (the
// face of a panel).
struct Pixels {
  int dark = 0;
  int light = 0;
  int all = 0;
};
Pixels screenPixels(RECT area) {
  const int width = area.right - area.left;
  const int height = area.bottom - area.top;
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ before = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, area.left, area.top, SRCCOPY);
  GdiFlush();
  Pixels pixels;
  const auto* pixel = static_cast<const std::uint32_t*>(bits);
  for (int i = 0; i < width * height; ++i) {
    const std::uint32_t p = pixel[i];
    const unsigned sum = ((p >> 16) & 0xFF) + ((p >> 8) & 0xFF) + (p & 0xFF);
    pixels.dark += sum < 3 * 80;
    pixels.light += sum > 3 * 180;
  }
  pixels.all = width * height;
  SelectObject(memory, before);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  return pixels;
}

// With a base of a million keys, the window is on the screen with the
// loading text in panel 0 and the input locked while the base is read, and
// takes input after.
TEST_F(WindowTest, LoadingTextIsShownWhileALargeBaseLoads) {
  {
    std::ofstream words(folder_ / L"Base" / L"Words.Dat", std::ios::binary);
    words << "\xd1\xeb\xee\xe2\xe0\xf0\xfc\r\n";
    for (int i = 0; i < 1'000'000; ++i)
      words << "\xca\xcb\xde\xd7 " << i << "^\xce\xf2\xe2\xe5\xf2 " << i << ".;\r\n";
  }
  driver_ = std::make_unique<WindowDriver>(program_.wstring(), folder_.wstring());
  WindowDriver& window = *driver_;
  ASSERT_TRUE(window.started()) << window.failure();
  auto readOnly = [&] {
    return (GetWindowLongW(window.control(kEdit1), GWL_STYLE) & ES_READONLY) != 0;
  };
  // Panel 0 of the screen, while the program says that it loads.
  Pixels panel;
  ASSERT_TRUE(waitFor([&] {
    RECT bar{};
    GetWindowRect(window.control(kStatusBar1), &bar);
    bar.right = bar.left + (bar.right - bar.left) / 3;
    panel = screenPixels(bar);
    // The panel's light face with the text on it.
    return panel.light > panel.all / 2 && panel.dark > 30 &&
           window.panelText(0) == w(text::loading()) && readOnly();
  })) << "the loading text on the screen: "
      << panel.light << " light and " << panel.dark << " dark of " << panel.all;
  EXPECT_EQ(window.panelText(1), L"");
  EXPECT_TRUE(
      waitFor([&] { return window.panelText(0) == w(text::loaded()); }, std::chrono::minutes(5)))
      << "the base loads";
  EXPECT_EQ(window.panelText(1), w(text::learned(1'000'000)));
  EXPECT_FALSE(readOnly());
}

}  // namespace
}  // namespace sobesednik::win32
