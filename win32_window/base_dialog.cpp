/*
 * Builds and runs a resizable window for browsing and editing the Base. A search box filters a
 * virtual table of rows, choosing a row fills a list of its replies and a text box, and five edit
 * buttons send changes to a BaseEditor that the dialog only references. show creates the window on
 * first use, links it to the dialog through the window's user data, switches its procedure to
 * windowProc (which routes messages to handle) and reads the files on every call. Each edit button
 * goes through apply, which calls the editor, redraws the rows, chooses a row again and reports
 * the result through tell and the two callbacks. Closing only hides the window and releases the
 * editor's copy, and baseDialogMessage gives the window dialog-style keyboard handling from the
 * message loop.
 */
#include "base_dialog.h"

#include <commctrl.h>

#include <algorithm>
#include <string>
#include <utility>

#include "base_cells.h"
#include "control_ids.h"
#include "cp1251.h"
#include "cp1251_field.h"
#include "dpi_scale.h"
#include "texts.h"
#include "wide_text.h"

namespace sobesednik::win32 {

namespace {

// At 96 dots per inch.
constexpr SIZE kOuterSize{720, 520};
constexpr int kMargin = 8;
constexpr int kGap = 6;
constexpr int kRowHeight = 22;
constexpr int kLineColumnWidth = 70;
constexpr int kKeyColumnWidth = 180;
// The replies list keeps this fixed height; the table takes whatever height the rows above and
// below leave it.
constexpr int kRepliesHeight = 84;

// The order matches the captions in createControls and the slots of m_buttons; layout places
// kBaseClose at the right, and since it is last it does not shift the others.
constexpr int kButtonIds[] = {kBaseRemoveLine,   kBaseReplaceLine, kBaseRemoveReply,
                              kBaseReplaceReply, kBaseAddKey,      kBaseClose};

// The Base holds CP1251 bytes; they are turned into UTF-8 and then into UTF-16 for the wide Win32
// calls.
std::wstring fromCp1251(std::string_view bytes) {
  return wide(cp1251ToUtf8(bytes));
}

// A chosen row or reply as the editor takes it: none is beyond every row.
std::size_t chosen(int index) {
  // -1 (no list view selection, or LB_ERR from the replies list) becomes the largest size_t, so
  // the editor sees an index past every row or reply.
  return index < 0 ? static_cast<std::size_t>(-1) : static_cast<std::size_t>(index);
}

// Controls are made at zero size and placed by layout; the id passed as the menu handle is what
// WM_COMMAND reports in LOWORD(wParam).
HWND child(HWND parent, const wchar_t* type, const std::wstring& text, DWORD style, int id,
           DWORD extended = 0) {
  return CreateWindowExW(extended, type, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0,
                         parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

bool registerClass() {
  // The local static runs the registration once and caches its result, so a failed registration is
  // not retried. The class uses DefWindowProcW; show swaps in windowProc only after the dialog
  // pointer is stored, so messages sent during creation take the default path.
  static const bool registered = [] {
    WNDCLASSEXW type{};
    type.cbSize = sizeof type;
    type.lpfnWndProc = DefWindowProcW;
    type.hInstance = GetModuleHandleW(nullptr);
    type.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    type.lpszClassName = kBaseWindowClass;
    // The program's icon, as on the main window.
    type.hIcon = LoadIconW(type.hInstance, MAKEINTRESOURCEW(IDI_SOBESEDNIK));
    type.hIconSm = static_cast<HICON>(LoadImageW(type.hInstance, MAKEINTRESOURCEW(IDI_SOBESEDNIK),
                                                 IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                                 GetSystemMetrics(SM_CYSMICON), LR_DEFAULTCOLOR));
    return RegisterClassExW(&type) != 0;
  }();
  return registered;
}

}  // namespace

// Returns true when IsDialogMessageW took the message for a window of this class (Tab between
// controls, Esc as IDCANCEL), so the caller should not dispatch it again; messages without a
// window are left to the caller.
bool baseDialogMessage(MSG& message) {
  if (message.hwnd == nullptr) return false;
  HWND root = GetAncestor(message.hwnd, GA_ROOT);
  wchar_t type[32] = L"";
  GetClassNameW(root, type, static_cast<int>(std::size(type)));
  return wcscmp(type, kBaseWindowClass) == 0 && IsDialogMessageW(root, &message);
}

// The editor is held by reference and must outlive the dialog; the window itself is made later by
// show.
BaseDialog::BaseDialog(HWND owner, BaseEditor& editor, std::function<void()> changed,
                       std::function<void(const std::string&)> failed)
    : m_owner(owner),
      m_editor(editor),
      m_changed(std::move(changed)),
      m_failed(std::move(failed)) {}

// The dialog owns its window and both fonts; DestroyWindow leads to WM_NCDESTROY, which clears the
// link windowProc uses.
BaseDialog::~BaseDialog() {
  if (m_hwnd != nullptr) DestroyWindow(m_hwnd);
  if (m_font != nullptr) DeleteObject(m_font);
  if (m_bold != nullptr) DeleteObject(m_bold);
}

// Only the first call builds the window; later calls just read the files again and bring the
// window forward. A DPI of 0 is taken as 96.
bool BaseDialog::show(UINT dpi) {
  if (m_hwnd == nullptr) {
    if (!registerClass()) return false;
    m_dpi = dpi == 0 ? 96 : dpi;
    m_hwnd = CreateWindowExW(WS_EX_CONTROLPARENT, kBaseWindowClass,
                             wide(text::baseWindowTitle()).c_str(),
                             WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, CW_USEDEFAULT, CW_USEDEFAULT,
                             scaled(kOuterSize.cx, m_dpi), scaled(kOuterSize.cy, m_dpi), m_owner,
                             nullptr, GetModuleHandleW(nullptr), nullptr);
    if (m_hwnd == nullptr) return false;
    // User data is set before the procedure is swapped, so the first message reaching windowProc
    // already finds the dialog.
    SetWindowLongPtrW(m_hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    SetWindowLongPtrW(m_hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(windowProc));
    createControls();
    // Fonts and widths follow the DPI of the monitor the window actually landed on, which may
    // differ from the argument; applyDpi also lays the controls out.
    applyDpi(GetDpiForWindow(m_hwnd));
    centreOverOwner();
  }
  // Reading on every show matters because closing released the editor's copy of the files.
  reload();
  ShowWindow(m_hwnd, SW_SHOWNORMAL);
  SetForegroundWindow(m_hwnd);
  SetFocus(m_search);
  return true;
}

// Example: owner spanning x 100 to 900 and a 600-wide dialog give left = (100 + 900 - 600) / 2 =
// 200. The min keeps the right edge inside the work area, and the max then wins, so a dialog wider
// than the screen shows its left edge.
void BaseDialog::centreOverOwner() {
  RECT owner{};
  RECT own{};
  if (!GetWindowRect(m_owner, &owner) || !GetWindowRect(m_hwnd, &own)) return;
  MONITORINFO monitor{};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoW(MonitorFromWindow(m_owner, MONITOR_DEFAULTTONEAREST), &monitor)) return;
  const RECT& area = monitor.rcWork;
  const LONG width = own.right - own.left;
  const LONG height = own.bottom - own.top;
  // Centred over the main window, and whole on its screen where it fits.
  LONG left = (owner.left + owner.right - width) / 2;
  LONG top = (owner.top + owner.bottom - height) / 2;
  left = std::max(area.left, std::min(left, area.right - width));
  top = std::max(area.top, std::min(top, area.bottom - height));
  SetWindowPos(m_hwnd, nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Messages before the user data is set, and WM_NCDESTROY itself, go to DefWindowProcW. Clearing
// m_hwnd there keeps the destructor from destroying a window that is already gone.
LRESULT CALLBACK BaseDialog::windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* dialog = reinterpret_cast<BaseDialog*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (dialog == nullptr) return DefWindowProcW(hwnd, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
    dialog->m_hwnd = nullptr;
    return DefWindowProcW(hwnd, message, wParam, lParam);
  }
  return dialog->handle(message, wParam, lParam);
}

LRESULT BaseDialog::handle(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_SIZE:
      layout();
      return 0;
    case WM_DPICHANGED: {
      // HIWORD(wParam) is the new vertical DPI, and lParam points to the rectangle Windows
      // suggests for the new scale.
      applyDpi(HIWORD(wParam));
      takeSuggestedPlace(m_hwnd, lParam);
      return 0;
    }
    case WM_COMMAND:
      command(LOWORD(wParam), HIWORD(wParam));
      return 0;
    case WM_NOTIFY:
      return notify(*reinterpret_cast<const NMHDR*>(lParam));
    case kRefusedMessage:
      // wParam is read as a pointer to a std::string naming the refused character, whose wording
      // goes to the status line.
      tell(text::refusedCharacter(*reinterpret_cast<const std::string*>(wParam)));
      return 0;
    case WM_CLOSE:
      // Closed, the window is only hidden and lets go of its copy of the
      // files: it reads them again when it opens, its search kept.
      ShowWindow(m_hwnd, SW_HIDE);
      m_editor.release();
      // With the copy released, showRows redraws from the editor as it now stands and clears the
      // selection and the replies.
      showRows();
      // Focus goes back to the owner only while it is enabled, because a disabled owner cannot
      // take it.
      if (IsWindowEnabled(m_owner)) SetForegroundWindow(m_owner);
      return 0;
    default:
      return DefWindowProcW(m_hwnd, message, wParam, lParam);
  }
}

void BaseDialog::createControls() {
  m_search =
      child(m_hwnd, WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, kBaseSearch, WS_EX_CLIENTEDGE);
  holdToCp1251(m_search);
  SendMessageW(m_search, EM_SETCUEBANNER, TRUE,
               reinterpret_cast<LPARAM>(wide(text::baseSearchPlaceholder()).c_str()));
  m_shown = child(m_hwnd, WC_STATICW, L"", SS_RIGHT | SS_CENTERIMAGE, kBaseShown);
  // LVS_OWNERDATA makes the table virtual: it keeps only a row count and asks for each cell
  // through LVN_GETDISPINFOW in notify.
  m_table = child(m_hwnd, WC_LISTVIEWW, L"",
                  WS_TABSTOP | LVS_REPORT | LVS_OWNERDATA | LVS_SINGLESEL | LVS_SHOWSELALWAYS,
                  kBaseTable, WS_EX_CLIENTEDGE);
  ListView_SetExtendedListViewStyle(m_table, LVS_EX_FULLROWSELECT);
  const std::string_view titles[] = {text::lineColumn(), text::keyColumn(), text::textColumn()};
  for (int column = 0; column < 3; ++column) {
    std::wstring title = wide(titles[column]);
    LVCOLUMNW item{};
    item.mask = LVCF_TEXT | LVCF_FMT;
    item.fmt = column == 0 ? LVCFMT_RIGHT : LVCFMT_LEFT;
    item.pszText = title.data();
    ListView_InsertColumn(m_table, column, &item);
  }
  // The labels get id -1 because they send no commands that are handled.
  m_repliesLabel = child(m_hwnd, WC_STATICW, wide(text::baseRepliesLabel()), 0, -1);
  m_replies =
      child(m_hwnd, WC_LISTBOXW, L"", WS_TABSTOP | WS_VSCROLL | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT,
            kBaseReplies, WS_EX_CLIENTEDGE);
  m_textLabel = child(m_hwnd, WC_STATICW, wide(text::baseTextLabel()), SS_CENTERIMAGE, -1);
  m_text = child(m_hwnd, WC_EDITW, L"", WS_TABSTOP | ES_AUTOHSCROLL, kBaseText, WS_EX_CLIENTEDGE);
  holdToCp1251(m_text);
  SendMessageW(m_text, EM_SETCUEBANNER, TRUE,
               reinterpret_cast<LPARAM>(wide(text::baseTextPlaceholder()).c_str()));
  const std::string_view captions[] = {text::removeLineButton(),  text::replaceLineButton(),
                                       text::removeReplyButton(), text::replaceReplyButton(),
                                       text::addKeyButton(),      text::closeButton()};
  for (std::size_t i = 0; i < std::size(kButtonIds); ++i)
    m_buttons[i] =
        child(m_hwnd, WC_BUTTONW, wide(captions[i]), WS_TABSTOP | BS_PUSHBUTTON, kButtonIds[i]);
  m_status = child(m_hwnd, WC_STATICW, L"", SS_LEFT, kBaseStatus);
}

// New fonts are made and handed to every control before the old ones are deleted, so no control is
// left holding a deleted font. The bold font is used only for header rows in notify.
void BaseDialog::applyDpi(UINT dpi) {
  m_dpi = dpi == 0 ? 96 : dpi;
  LOGFONTW face = messageFont(m_dpi);
  HFONT oldFont = std::exchange(m_font, CreateFontIndirectW(&face));
  face.lfWeight = FW_BOLD;
  HFONT oldBold = std::exchange(m_bold, CreateFontIndirectW(&face));
  for (HWND control :
       {m_search, m_shown, m_table, m_repliesLabel, m_replies, m_textLabel, m_text, m_status})
    SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
  for (HWND button : m_buttons)
    SendMessageW(button, WM_SETFONT, reinterpret_cast<WPARAM>(m_font), TRUE);
  if (oldFont != nullptr) DeleteObject(oldFont);
  if (oldBold != nullptr) DeleteObject(oldBold);
  ListView_SetColumnWidth(m_table, 0, scaled(kLineColumnWidth, m_dpi));
  ListView_SetColumnWidth(m_table, 1, scaled(kKeyColumnWidth, m_dpi));
  layout();
}

void BaseDialog::layout() {
  // WM_SIZE can arrive before createControls has run; m_status is the last control it creates, so
  // its presence means every control exists.
  if (m_status == nullptr) return;
  RECT client{};
  GetClientRect(m_hwnd, &client);
  const int margin = scaled(kMargin, m_dpi);
  const int gap = scaled(kGap, m_dpi);
  const int row = scaled(kRowHeight, m_dpi);
  const int width = std::max<int>(0, client.right - 2 * margin);
  const int shownWidth = scaled(160, m_dpi);
  const int labelWidth = scaled(90, m_dpi);

  // From the bottom up: the status line, the buttons, the text, the replies.
  const int statusTop = client.bottom - margin - 2 * row;
  const int buttonsTop = statusTop - gap - row;
  const int textTop = buttonsTop - gap - row;
  const int repliesTop = textTop - gap - scaled(kRepliesHeight, m_dpi);
  const int repliesLabelTop = repliesTop - row;
  const int tableTop = margin + row + gap;

  MoveWindow(m_search, margin, margin, std::max(0, width - shownWidth - gap), row, TRUE);
  MoveWindow(m_shown, client.right - margin - shownWidth, margin, shownWidth, row, TRUE);
  MoveWindow(m_table, margin, tableTop, width, std::max(0, repliesLabelTop - gap - tableTop), TRUE);
  MoveWindow(m_repliesLabel, margin, repliesLabelTop, width, row, TRUE);
  MoveWindow(m_replies, margin, repliesTop, width, scaled(kRepliesHeight, m_dpi), TRUE);
  MoveWindow(m_textLabel, margin, textTop, labelWidth, row, TRUE);
  MoveWindow(m_text, margin + labelWidth, textTop, std::max(0, width - labelWidth), row, TRUE);

  // Each button as wide as its caption; «Закрыть» at the right.
  HDC dc = GetDC(m_hwnd);
  HGDIOBJ before = SelectObject(dc, m_font);
  int left = margin;
  for (std::size_t i = 0; i < std::size(m_buttons); ++i) {
    wchar_t caption[64] = L"";
    const int length = GetWindowTextW(m_buttons[i], caption, static_cast<int>(std::size(caption)));
    SIZE extent{};
    GetTextExtentPoint32W(dc, caption, length, &extent);
    const int buttonWidth = extent.cx + scaled(16, m_dpi);
    const bool close = kButtonIds[i] == kBaseClose;
    MoveWindow(m_buttons[i], close ? client.right - margin - buttonWidth : left, buttonsTop,
               buttonWidth, row, TRUE);
    left += buttonWidth + gap;
  }
  SelectObject(dc, before);
  ReleaseDC(m_hwnd, dc);
  MoveWindow(m_status, margin, statusTop, width, 2 * row, TRUE);

  // The text column takes what the other two leave.
  RECT table{};
  GetClientRect(m_table, &table);
  const int rest =
      table.right - ListView_GetColumnWidth(m_table, 0) - ListView_GetColumnWidth(m_table, 1);
  // The text column is kept at least 100 scaled pixels wide, so a narrow table scrolls sideways
  // instead of hiding it.
  ListView_SetColumnWidth(m_table, 2, std::max(rest, scaled(100, m_dpi)));
}

LRESULT BaseDialog::notify(const NMHDR& header) {
  if (header.hwndFrom != m_table) return 0;
  const BaseBrowser& browser = m_editor.browser();
  switch (header.code) {
    case LVN_GETDISPINFOW: {
      // Cell text is built only when a cell is asked for. m_cell keeps the wide string alive after
      // the return, because the list view reads pszText then; each request overwrites it.
      LVITEMW& item = reinterpret_cast<NMLVDISPINFOW&>(const_cast<NMHDR&>(header)).item;
      if ((item.mask & LVIF_TEXT) == 0 || item.iItem < 0 ||
          static_cast<std::size_t>(item.iItem) >= browser.rowCount())
        return 0;
      const BaseCells cells = baseCells(browser, static_cast<std::size_t>(item.iItem));
      m_cell = wide(item.iSubItem == 0 ? cells.line : item.iSubItem == 1 ? cells.key : cells.text);
      item.pszText = m_cell.data();
      return 0;
    }
    case NM_CUSTOMDRAW: {
      auto& draw = reinterpret_cast<NMLVCUSTOMDRAW&>(const_cast<NMHDR&>(header));
      // Asking for CDRF_NOTIFYITEMDRAW at the prepaint stage is what makes the list view send the
      // per-item stage that follows.
      if (draw.nmcd.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYITEMDRAW;
      if (draw.nmcd.dwDrawStage != CDDS_ITEMPREPAINT || draw.nmcd.dwItemSpec >= browser.rowCount())
        return CDRF_DODEFAULT;
      const BaseBrowser::Row row = browser.row(draw.nmcd.dwItemSpec);
      if (!row.header) return CDRF_DODEFAULT;
      // A header row is drawn here, in bold across every column.
      RECT bounds{};
      ListView_GetItemRect(m_table, static_cast<int>(draw.nmcd.dwItemSpec), &bounds, LVIR_BOUNDS);
      const bool chosenHeader =
          (ListView_GetItemState(m_table, static_cast<int>(draw.nmcd.dwItemSpec), LVIS_SELECTED) &
           LVIS_SELECTED) != 0;
      FillRect(draw.nmcd.hdc, &bounds,
               GetSysColorBrush(chosenHeader ? COLOR_HIGHLIGHT : COLOR_BTNFACE));
      const std::wstring caption =
          wide(baseCells(browser, static_cast<std::size_t>(draw.nmcd.dwItemSpec)).line);
      HGDIOBJ before = SelectObject(draw.nmcd.hdc, m_bold);
      SetBkMode(draw.nmcd.hdc, TRANSPARENT);
      SetTextColor(draw.nmcd.hdc, GetSysColor(chosenHeader ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT));
      bounds.left += scaled(6, m_dpi);
      DrawTextW(draw.nmcd.hdc, caption.c_str(), static_cast<int>(caption.size()), &bounds,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
      SelectObject(draw.nmcd.hdc, before);
      // The header row has been painted whole here, so the list view is told to draw nothing of
      // it.
      return CDRF_SKIPDEFAULT;
    }
    case LVN_ITEMCHANGED: {
      const auto& change = reinterpret_cast<const NMLISTVIEW&>(header);
      // Only changes in the selected state count; both losing and gaining a selection refill the
      // replies, so a cleared selection leaves the list empty.
      if ((change.uChanged & LVIF_STATE) != 0 &&
          ((change.uNewState ^ change.uOldState) & LVIS_SELECTED) != 0)
        showChosenLine();
      return 0;
    }
    default:
      return 0;
  }
}

void BaseDialog::command(int id, int code) {
  switch (id) {
    case kBaseSearch:
      if (code == EN_CHANGE) search();
      break;
    case kBaseReplies:
      if (code == LBN_SELCHANGE) showChosenReply();
      break;
    case kBaseRemoveLine:
      apply([this](std::size_t row) { return m_editor.removeLine(row); });
      break;
    case kBaseReplaceLine:
      apply([this](std::size_t row) { return m_editor.replaceLine(row, windowText(m_text)); });
      break;
    case kBaseRemoveReply: {
      // The reply is read before apply runs, because apply's showRows empties the replies list.
      const std::size_t reply = chosen(chosenReply());
      apply([this, reply](std::size_t row) { return m_editor.removeReply(row, reply); });
      break;
    }
    case kBaseReplaceReply: {
      const std::size_t reply = chosen(chosenReply());
      apply([this, reply](std::size_t row) {
        return m_editor.replaceReply(row, reply, windowText(m_text));
      });
      break;
    }
    case kBaseAddKey:
      // Adding a key ignores the chosen row.
      apply([this](std::size_t) { return m_editor.addKey(windowText(m_text)); });
      break;
    case kBaseClose:
    case IDCANCEL:  // Esc
      // Posting WM_CLOSE sends the button and Esc through the same hide-and-release path as the
      // title bar's close box.
      PostMessageW(m_hwnd, WM_CLOSE, 0, 0);
      break;
    default:
      break;
  }
}

void BaseDialog::reload() {
  const std::string failure = m_editor.read();
  showRows();
  // The rows are redrawn before the failure is reported, so the table already matches what was
  // read.
  if (!failure.empty()) m_failed(failure);
}

void BaseDialog::search() {
  const std::string refusal = m_editor.search(windowText(m_search));
  showRows();
  if (!refusal.empty()) tell(refusal);
}

void BaseDialog::showRows() {
  const BaseBrowser& browser = m_editor.browser();
  // Item -1 means every row; the selection is cleared before the row count changes, so no old
  // index stays selected.
  ListView_SetItemState(m_table, -1, 0, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_SetItemCountEx(m_table, static_cast<int>(browser.rowCount()), 0);
  // A virtual table does not know that its text changed, so the whole table is invalidated.
  InvalidateRect(m_table, nullptr, TRUE);
  SetWindowTextW(m_shown,
                 wide(text::baseShown(browser.lineCount(), !browser.query().empty())).c_str());
  SendMessageW(m_replies, LB_RESETCONTENT, 0, 0);
}

int BaseDialog::chosenRow() const {
  return ListView_GetNextItem(m_table, -1, LVNI_SELECTED);
}

int BaseDialog::chosenReply() const {
  return static_cast<int>(SendMessageW(m_replies, LB_GETCURSEL, 0, 0));
}

void BaseDialog::choose(int row) {
  ListView_SetItemState(m_table, row, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
  ListView_EnsureVisible(m_table, row, FALSE);
}

// Header rows have no replies and leave the text box as it was; an ordinary line puts its text in
// the box.
void BaseDialog::showChosenLine() {
  SendMessageW(m_replies, LB_RESETCONTENT, 0, 0);
  const int row = chosenRow();
  if (row < 0 || static_cast<std::size_t>(row) >= m_editor.browser().rowCount()) return;
  const BaseBrowser::Row line = m_editor.browser().row(static_cast<std::size_t>(row));
  if (line.header) return;
  for (std::string_view reply : m_editor.replies(static_cast<std::size_t>(row)))
    SendMessageW(m_replies, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(fromCp1251(reply).c_str()));
  SetWindowTextW(m_text, fromCp1251(line.text).c_str());
}

void BaseDialog::showChosenReply() {
  const int row = chosenRow();
  const int reply = chosenReply();
  if (row < 0 || reply < 0) return;
  const std::vector<std::string_view> replies = m_editor.replies(static_cast<std::size_t>(row));
  if (static_cast<std::size_t>(reply) < replies.size())
    SetWindowTextW(m_text, fromCp1251(replies[static_cast<std::size_t>(reply)]).c_str());
}

template <typename Change>
void BaseDialog::apply(Change&& change) {
  // Row, reply and typed text are read before the change, since showRows clears the selection and
  // the replies list.
  const int row = chosenRow();
  const int reply = chosenReply();
  const std::string typed = windowText(m_text);
  const BaseEditor::Result result = change(chosen(row));
  showRows();
  // The same place is chosen again, or the nearest row that is a line.
  const std::optional<std::size_t> again =
      rowAfterChange(m_editor.browser(), row < 0 ? std::nullopt : std::optional<std::size_t>(row));
  if (again) choose(static_cast<int>(*again));
  // Nothing was read again: the reply chosen and the text written stay, to
  // be put right.
  if (!result.reread) {
    // The reply index is restored as it was, which holds because the replies were not read again.
    if (reply >= 0) SendMessageW(m_replies, LB_SETCURSEL, static_cast<WPARAM>(reply), 0);
    SetWindowTextW(m_text, wide(typed).c_str());
  }
  // The notice always replaces the status line, and an empty notice clears it; the change callback
  // runs before any error is reported.
  tell(result.notice);
  if (result.changed) m_changed();
  if (!result.error.empty()) m_failed(result.error);
}

void BaseDialog::tell(const std::string& text) {
  SetWindowTextW(m_status, wide(text).c_str());
}

}  // namespace sobesednik::win32
