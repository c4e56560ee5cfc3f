// A driver of the running program sobesednik.exe from another process, as a
// person would work it: it finds the window and its controls, types into the
// input line with WM_CHAR and WM_KEYDOWN or presses keys as the keyboard does
// (SendInput), clicks with BM_CLICK, and reads the
// transcript (WM_GETTEXT, EM_GETCHARFORMAT), the status bar and the message
// boxes back. Messages whose data the system does not carry between
// processes use a buffer inside the program (VirtualAllocEx).
#pragma once

#include <windows.h>

#include <chrono>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace sobesednik::win32 {

// Polls `condition` every 20 ms until it holds or `limit` has passed;
// returns whether it held.
bool waitFor(const std::function<bool()>& condition,
             std::chrono::milliseconds limit = std::chrono::seconds(60));

// A line of the transcript and its colour.
struct TranscriptLine {
  std::wstring text;
  COLORREF colour;
};

class WindowDriver {
 public:
  // Starts `program` with `folder` as its current folder and waits for its
  // window. Check started() before use.
  WindowDriver(const std::wstring& program, const std::wstring& folder);
  // Starts what the shortcut `link` (.lnk) names, as the shell starts it
  // (ShellExecuteEx), and waits for its window. COM must be initialized.
  explicit WindowDriver(const std::wstring& link);
  // Closes the window and waits for the program to end; ends it when it
  // does not.
  ~WindowDriver();

  bool started() const { return m_window != nullptr; }
  // Why the program or its window did not start.
  const std::string& failure() const { return m_failure; }
  HWND window() const { return m_window; }
  HWND control(int id) const { return GetDlgItem(m_window, id); }
  DWORD processId() const { return m_process.dwProcessId; }
  // Whether the program's thread takes messages within 100 ms.
  bool responsive() const;

  // Types `text` into the input line, or into the field `into`, one
  // WM_CHAR a UTF-16 unit.
  void type(const std::wstring& text, HWND into = nullptr) const;
  // A key press (WM_KEYDOWN, WM_KEYUP) in the input line, handled when this
  // returns; `extended` for keypad Enter.
  void press(WORD key, bool extended = false) const;
  // The same, posted: for a key whose handler opens a box.
  void post(WORD key) const;
  // Brings the window to the front with the keyboard's focus, where real
  // key presses go; whether it is there.
  bool bringToFront() const;
  // Presses `keys` together as the keyboard does (SendInput): each down in
  // order, then each up in reverse order. They go to the window in front.
  static void chord(std::initializer_list<WORD> keys);
  // Whether the program's window thread is in menu mode (a menu open or
  // the menu bar chosen).
  bool inMenuMode() const;
  // Waits up to `limit` for the program to end; its exit code, or nothing.
  std::optional<DWORD> waitForEnd(std::chrono::milliseconds limit) const;
  // A click on the say button, handled when this returns.
  void clickSay() const;
  // Posts a menu command to the window.
  void command(int id) const;

  std::wstring inputText() const;
  std::wstring panelText(int panel) const;
  // The transcript's lines (the paragraphs of the rich edit) and colours.
  std::vector<TranscriptLine> transcript() const;

  // The program's phrase-base window (class kBaseWindowClass), or nullptr.
  HWND baseWindow() const;
  // The text of cell (`item`, `column`) of the list view `list` of the
  // program (LVM_GETITEMTEXT).
  std::wstring listText(HWND list, int item, int column) const;
  // Makes item `item` of the list view `list` the selected and focused one,
  // as a click does (LVM_SETITEMSTATE).
  void chooseListItem(HWND list, int item) const;

  // A message box or dialog of the program (class #32770) titled `title`,
  // or nullptr.
  HWND dialog(const std::wstring& title) const;
  // The texts of the STATIC controls of `box`, joined.
  static std::wstring boxText(HWND box);

 private:
  // A buffer of `size` bytes in the program.
  class Remote {
   public:
    Remote(HANDLE process, std::size_t size);
    ~Remote();
    void* address() const { return m_address; }
    void write(const void* data, std::size_t size) const;
    void read(void* data, std::size_t size) const;

   private:
    HANDLE m_process;
    void* m_address;
  };

  void waitForWindow();

  PROCESS_INFORMATION m_process{};
  HWND m_window = nullptr;
  std::string m_failure;
};

}  // namespace sobesednik::win32
