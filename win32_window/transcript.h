// RichEdit1, the transcript: a read-only rich edit control (RICHEDIT50W of
// Msftedit.dll) that shows the dialogue one line a paragraph, the user's
// phrases in black and the replies and remarks in red; lines taken back by
// «Забыть последний урок» turn grey.
#pragma once

#include <windows.h>

#include <string_view>
#include <vector>

namespace sobesednik::win32 {

enum class Speaker { kUser, kSystem };

class Transcript {
 public:
  // Loads Msftedit.dll; fails (returns false) when the system lacks it.
  static bool loadLibrary();

  // Creates the control as child `id` of `parent`. The control is destroyed
  // with its parent.
  Transcript(HWND parent, int id);

  HWND handle() const { return m_handle; }

  // Adds `line` (UTF-8) as a paragraph of its own in the colour of `speaker`
  // and scrolls it into view.
  void append(std::string_view line, Speaker speaker);
  // Greys every line from line `first` (counted from 0) on.
  void takeBack(std::size_t first);
  // Empties the transcript.
  void clear();
  // The line (counted from 0) under the client point `point`; -1 for none.
  int lineAt(POINT point) const;
  // The line (counted from 0) where the selection starts, and the client
  // point below its start; -1 when nothing is selected.
  int selectedLine(POINT* at) const;
  // Whether some text is selected, and copies it to the clipboard.
  bool hasSelection() const;
  void copy() const;

 private:
  void colourRange(LONG begin, LONG end, COLORREF colour);
  LONG length() const;

  HWND m_handle;
  std::vector<LONG> m_lineStarts;  // the character index where each line starts
};

}  // namespace sobesednik::win32
