/*
 * Drives a running program from a test. It starts the program directly or through a shortcut,
 * finds its TForm1 window, then reads and works its controls by sending them messages. Messages
 * that the system marshals across processes, such as WM_GETTEXT and WM_CHAR, are sent with local
 * buffers. Messages that take a pointer to a structure, for the status bar, list view and rich
 * edit, use a Remote block allocated in the program's memory: the block is written, the message is
 * sent and the block is read back. waitFor polls a condition until it holds or a limit passes, and
 * it is used to wait for the window and its state.
 */
#include "window_driver.h"

#include <commctrl.h>
#include <richedit.h>
#include <shellapi.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <thread>

#include "control_ids.h"

namespace sobesednik::win32 {

namespace {

// The pause between two checks of waitFor's condition.
constexpr auto kPoll = std::chrono::milliseconds(20);

struct Search {
  DWORD process;
  const wchar_t* className;
  const wchar_t* title;
  HWND found;
};

BOOL CALLBACK findTopLevel(HWND hwnd, LPARAM data) {
  auto& search = *reinterpret_cast<Search*>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(hwnd, &process);
  // Only visible windows of the process count. A class name of 64 or more characters, or a title
  // of 256 or more, is cut off and so never matches.
  if (process != search.process || !IsWindowVisible(hwnd)) return TRUE;
  wchar_t name[64] = L"";
  GetClassNameW(hwnd, name, 64);
  if (wcscmp(name, search.className) != 0) return TRUE;
  if (search.title != nullptr) {
    wchar_t title[256] = L"";
    GetWindowTextW(hwnd, title, 256);
    if (wcscmp(title, search.title) != 0) return TRUE;
  }
  search.found = hwnd;
  return FALSE;
}

HWND topLevel(DWORD process, const wchar_t* className, const wchar_t* title) {
  Search search{process, className, title, nullptr};
  EnumWindows(findTopLevel, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

BOOL CALLBACK collectStatic(HWND hwnd, LPARAM data) {
  wchar_t name[64] = L"";
  GetClassNameW(hwnd, name, 64);
  // The match on Static ignores case. The texts of every static control of the box and its
  // descendants are joined by newlines, with empty ones left out.
  if (_wcsicmp(name, L"Static") != 0) return TRUE;
  wchar_t text[4096] = L"";
  SendMessageW(hwnd, WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
  auto& joined = *reinterpret_cast<std::wstring*>(data);
  if (text[0] != L'\0') joined += std::wstring(joined.empty() ? L"" : L"\n") + text;
  return TRUE;
}

}  // namespace

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
  const auto end = std::chrono::steady_clock::now() + limit;
  // The condition is checked before any pause, so one that already holds returns at once; false
  // comes only when a check fails after the limit has passed.
  while (!condition()) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(kPoll);
  }
  return true;
}

// A block of size bytes committed in the other process and freed there on destruction; write and
// read copy between it and local memory.
WindowDriver::Remote::Remote(HANDLE process, std::size_t size)
    : m_process(process),
      m_address(VirtualAllocEx(process, nullptr, size, MEM_COMMIT | MEM_RESERVE, PAGE_READWRITE)) {}

WindowDriver::Remote::~Remote() {
  if (m_address != nullptr) VirtualFreeEx(m_process, m_address, 0, MEM_RELEASE);
}

void WindowDriver::Remote::write(const void* data, std::size_t size) const {
  WriteProcessMemory(m_process, m_address, data, size, nullptr);
}

void WindowDriver::Remote::read(void* data, std::size_t size) const {
  ReadProcessMemory(m_process, m_address, data, size, nullptr);
}

WindowDriver::WindowDriver(const std::wstring& program, const std::wstring& folder) {
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  // The quoted program path is the whole command line; CreateProcessW may write into that buffer,
  // hence the copy and data().
  std::wstring commandLine = L"\"" + program + L"\"";
  if (!CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      folder.c_str(), &startup, &m_process)) {
    m_failure = "CreateProcess: error " + std::to_string(GetLastError());
    return;
  }
  waitForWindow();
}

WindowDriver::WindowDriver(const std::wstring& link) {
  SHELLEXECUTEINFOW run{};
  run.cbSize = sizeof run;
  run.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
  run.lpVerb = L"open";
  run.lpFile = link.c_str();
  run.nShow = SW_SHOWNORMAL;
  if (!ShellExecuteExW(&run)) {
    m_failure = "ShellExecuteEx: error " + std::to_string(GetLastError());
    return;
  }
  // The shell may start the shortcut's program through another process and
  // give no handle of it, or one without the rights to drive it: the
  // program is the one that shows the window.
  if (run.hProcess != nullptr) CloseHandle(run.hProcess);
  // FindWindowW takes the first TForm1 of any process. That window's process is then opened with
  // the rights that Remote and the destructor use.
  if (!waitFor([this] { return (m_window = FindWindowW(L"TForm1", nullptr)) != nullptr; })) {
    m_failure = "no window";
    return;
  }
  GetWindowThreadProcessId(m_window, &m_process.dwProcessId);
  m_process.hProcess =
      OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_VM_OPERATION | PROCESS_VM_READ |
                      PROCESS_VM_WRITE | PROCESS_QUERY_INFORMATION,
                  FALSE, m_process.dwProcessId);
  if (m_process.hProcess == nullptr) {
    m_failure = "OpenProcess: error " + std::to_string(GetLastError());
    // Without a process handle the window is dropped as well, so the driver holds nothing to
    // drive.
    m_window = nullptr;
  }
}

void WindowDriver::waitForWindow() {
  if (!waitFor([this] {
        // Only a visible TForm1 of the started process counts.
        m_window = topLevel(m_process.dwProcessId, L"TForm1", nullptr);
        return m_window != nullptr;
      }))
    m_failure = "no window";
}

WindowDriver::~WindowDriver() {
  // A failed start has nothing to end. Otherwise the window is asked to close; a program still
  // running after 20 seconds is terminated with code 1 and waited for again.
  if (m_process.hProcess == nullptr) return;
  if (m_window != nullptr && IsWindow(m_window)) PostMessageW(m_window, WM_CLOSE, 0, 0);
  if (WaitForSingleObject(m_process.hProcess, 20000) != WAIT_OBJECT_0) {
    TerminateProcess(m_process.hProcess, 1);
    WaitForSingleObject(m_process.hProcess, 20000);
  }
  if (m_process.hThread != nullptr) CloseHandle(m_process.hThread);
  CloseHandle(m_process.hProcess);
}

bool WindowDriver::responsive() const {
  DWORD_PTR result = 0;
  // True when the window's thread handles a null message within 100 ms; SMTO_ABORTIFHUNG makes a
  // hung thread fail at once.
  return SendMessageTimeoutW(m_window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 100, &result) != 0;
}

void WindowDriver::type(const std::wstring& text, HWND into) const {
  if (into == nullptr) into = control(kEdit1);
  // Sends one WM_CHAR per UTF-16 unit with a repeat count of 1, each handled before the next is
  // sent; into defaults to Edit1.
  for (wchar_t unit : text) SendMessageW(into, WM_CHAR, unit, 1);
}

void WindowDriver::press(WORD key, bool extended) const {
  // Bit 24 marks an extended key; on the key-up, bits 30 and 31 say the key was down and is being
  // released.
  const LPARAM flags = 1 | (extended ? (1 << 24) : 0);
  SendMessageW(control(kEdit1), WM_KEYDOWN, key, flags);
  SendMessageW(control(kEdit1), WM_KEYUP, key, flags | (3u << 30));
}

void WindowDriver::post(WORD key) const {
  // Posted rather than sent, so the call returns before the key is handled, and a handler that
  // does not return soon does not hold up the test.
  PostMessageW(control(kEdit1), WM_KEYDOWN, key, 1);
  PostMessageW(control(kEdit1), WM_KEYUP, key, 1 | (3u << 30));
}

bool WindowDriver::bringToFront() const {
  return waitFor(
      [this] {
        // Retried for up to 10 seconds, because the system may refuse SetForegroundWindow; success
        // needs the window in front and the keyboard focus in Edit1.
        if (GetForegroundWindow() != m_window) SetForegroundWindow(m_window);
        GUITHREADINFO thread{};
        thread.cbSize = sizeof thread;
        return GetForegroundWindow() == m_window &&
               GetGUIThreadInfo(GetWindowThreadProcessId(m_window, nullptr), &thread) &&
               thread.hwndFocus == control(kEdit1);
      },
      std::chrono::seconds(10));
}

// Real keyboard input through SendInput, which goes to the foreground window. Keys go down in the
// given order and come up in reverse, so {VK_CONTROL, 'Q'} presses Ctrl, then Q, then releases Q,
// then Ctrl; Insert is flagged as an extended key.
void WindowDriver::chord(std::initializer_list<WORD> keys) {
  std::vector<INPUT> inputs;
  auto add = [&](WORD key, DWORD flags) {
    INPUT input{};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = key;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyW(key, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = flags | (key == VK_INSERT ? KEYEVENTF_EXTENDEDKEY : 0);
    inputs.push_back(input);
  };
  for (WORD key : keys) add(key, 0);
  for (auto key = std::rbegin(keys); key != std::rend(keys); ++key) add(*key, KEYEVENTF_KEYUP);
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

bool WindowDriver::inMenuMode() const {
  GUITHREADINFO thread{};
  thread.cbSize = sizeof thread;
  return GetGUIThreadInfo(GetWindowThreadProcessId(m_window, nullptr), &thread) &&
         (thread.flags & GUI_INMENUMODE);
}

std::optional<DWORD> WindowDriver::waitForEnd(std::chrono::milliseconds limit) const {
  DWORD code = 0;
  // Empty when the program is still running after limit, or when its exit code cannot be read.
  if (WaitForSingleObject(m_process.hProcess, static_cast<DWORD>(limit.count())) != WAIT_OBJECT_0 ||
      !GetExitCodeProcess(m_process.hProcess, &code))
    return std::nullopt;
  return code;
}

void WindowDriver::clickSay() const {
  // BM_CLICK makes the button send its click to the form, as a mouse click would.
  SendMessageW(control(kSpeedButton1), BM_CLICK, 0, 0);
}

void WindowDriver::command(int id) const {
  // Posted, as a menu or accelerator command would be, with a notification code of 0.
  PostMessageW(m_window, WM_COMMAND, MAKEWPARAM(id, 0), 0);
}

std::wstring WindowDriver::inputText() const {
  wchar_t text[4096] = L"";
  SendMessageW(control(kEdit1), WM_GETTEXT, 4096, reinterpret_cast<LPARAM>(text));
  return text;
}

std::wstring WindowDriver::panelText(int panel) const {
  const std::size_t length =
      LOWORD(SendMessageW(control(kStatusBar1), SB_GETTEXTLENGTHW, panel, 0));
  // SB_GETTEXTW writes through a pointer, so the buffer lives in the program: it is zeroed there,
  // filled and read back, and the terminator is then cut off.
  Remote buffer(m_process.hProcess, (length + 1) * sizeof(wchar_t));
  std::wstring text(length + 1, L'\0');
  buffer.write(text.data(), text.size() * sizeof(wchar_t));
  SendMessageW(control(kStatusBar1), SB_GETTEXTW, panel,
               reinterpret_cast<LPARAM>(buffer.address()));
  buffer.read(text.data(), text.size() * sizeof(wchar_t));
  text.resize(length);
  return text;
}

HWND WindowDriver::baseWindow() const {
  for (HWND found = FindWindowExW(nullptr, nullptr, kBaseWindowClass, nullptr); found != nullptr;
       found = FindWindowExW(nullptr, found, kBaseWindowClass, nullptr)) {
    DWORD owner = 0;
    GetWindowThreadProcessId(found, &owner);
    // Returns the first base window of this program's process, passing over windows of the class
    // from other processes.
    if (owner == m_process.dwProcessId) return found;
  }
  return nullptr;
}

std::wstring WindowDriver::listText(HWND list, int item, int column) const {
  constexpr std::size_t kLength = 1024;
  // One remote block holds the LVITEMW and, after it, room for 1024 characters, so pszText can
  // point into the same block as the program sees it.
  Remote buffer(m_process.hProcess, sizeof(LVITEMW) + kLength * sizeof(wchar_t));
  auto* text = reinterpret_cast<wchar_t*>(static_cast<char*>(buffer.address()) + sizeof(LVITEMW));
  LVITEMW request{};
  request.iSubItem = column;
  request.pszText = text;
  request.cchTextMax = static_cast<int>(kLength);
  std::vector<char> bytes(sizeof(LVITEMW) + kLength * sizeof(wchar_t), 0);
  std::memcpy(bytes.data(), &request, sizeof request);
  buffer.write(bytes.data(), bytes.size());
  const auto length =
      static_cast<std::size_t>(SendMessageW(list, LVM_GETITEMTEXTW, static_cast<WPARAM>(item),
                                            reinterpret_cast<LPARAM>(buffer.address())));
  buffer.read(bytes.data(), bytes.size());
  // The answer is the count of characters copied, capped here at 1023 so the copy stays inside the
  // buffer.
  std::wstring result(std::min(length, kLength - 1), L'\0');
  std::memcpy(result.data(), bytes.data() + sizeof(LVITEMW), result.size() * sizeof(wchar_t));
  return result;
}

void WindowDriver::chooseListItem(HWND list, int item) const {
  Remote buffer(m_process.hProcess, sizeof(LVITEMW));
  LVITEMW state{};
  // Selects the item and gives it the focus, with the structure in the program's memory as with
  // every list view request here.
  state.stateMask = LVIS_SELECTED | LVIS_FOCUSED;
  state.state = LVIS_SELECTED | LVIS_FOCUSED;
  buffer.write(&state, sizeof state);
  SendMessageW(list, LVM_SETITEMSTATE, static_cast<WPARAM>(item),
               reinterpret_cast<LPARAM>(buffer.address()));
}

std::vector<TranscriptLine> WindowDriver::transcript() const {
  HWND edit = control(kRichEdit1);
  const auto length = static_cast<std::size_t>(SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0));
  std::wstring text(length + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      SendMessageW(edit, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(text.data()))));

  std::vector<TranscriptLine> lines;
  if (text.empty()) return lines;
  std::vector<LONG> starts;
  LONG position = 0;  // in the control's characters, a paragraph break one
  std::size_t begin = 0;
  for (;;) {
    // Lines are split at a CR or at CR LF; for the text ab, CR LF, cd, the lines are ab and cd,
    // starting at 0 and 3.
    std::size_t end = text.find_first_of(L"\r\n", begin);
    if (end == std::wstring::npos) end = text.size();
    lines.push_back({text.substr(begin, end - begin), 0});
    starts.push_back(position);
    position += static_cast<LONG>(end - begin) + 1;
    if (end == text.size()) break;
    begin = end + (text.compare(end, 2, L"\r\n") == 0 ? 2 : 1);
  }

  // Each line's colour is that of its first character, read by selecting that character; an empty
  // line selects its break. The control's selection is left on the last line.
  Remote range(m_process.hProcess, sizeof(CHARRANGE));
  Remote format(m_process.hProcess, sizeof(CHARFORMAT2W));
  for (std::size_t i = 0; i < lines.size(); ++i) {
    const CHARRANGE selection{starts[i], starts[i] + 1};
    range.write(&selection, sizeof selection);
    SendMessageW(edit, EM_EXSETSEL, 0, reinterpret_cast<LPARAM>(range.address()));
    CHARFORMAT2W character{};
    character.cbSize = sizeof character;
    character.dwMask = CFM_COLOR;
    format.write(&character, sizeof character);
    SendMessageW(edit, EM_GETCHARFORMAT, SCF_SELECTION, reinterpret_cast<LPARAM>(format.address()));
    format.read(&character, sizeof character);
    // A character with automatic colour reports the system's window text colour.
    lines[i].colour = (character.dwEffects & CFE_AUTOCOLOR) != 0 ? GetSysColor(COLOR_WINDOWTEXT)
                                                                 : character.crTextColor;
  }
  return lines;
}

HWND WindowDriver::dialog(const std::wstring& title) const {
  // #32770 is the system's dialog class, which message boxes use; the title must match exactly.
  return topLevel(m_process.dwProcessId, L"#32770", title.c_str());
}

std::wstring WindowDriver::boxText(HWND box) {
  std::wstring joined;
  EnumChildWindows(box, collectStatic, reinterpret_cast<LPARAM>(&joined));
  return joined;
}

}  // namespace sobesednik::win32
