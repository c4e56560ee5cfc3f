// Text at the seam to Windows: UTF-8 paths of the program as the UTF-16
// paths of the system and back, and the system's messages. For the Windows
// implementations of the seams only.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace sobesednik {

// `utf8` as UTF-16; an invalid sequence becomes U+FFFD.
std::wstring wideOf(std::string_view utf8);

// `wide` as UTF-8; an unpaired surrogate becomes U+FFFD.
std::string utf8Of(std::wstring_view wide);

// The program's path `path` ("/" or "\" separated, UTF-8) as the system
// takes it: UTF-16 with "\" separators.
std::wstring widePath(std::string_view path);

// A path the system gave as the program keeps paths: UTF-8 with "/"
// separators, without the "\\?\" prefix of a final path ("\\?\UNC\s\x"
// becomes "//s/x").
std::string programPath(std::wstring_view path);

// The system's text of the error `error`, without a final full stop or line
// break; "error <n>" when the system has none.
std::string systemMessage(DWORD error);

// The name of the mutex that locks the folder whose final path is
// `finalPath`: the path upper-cased, so that the file system's spellings of
// one folder share one name.
std::wstring folderLockName(std::wstring_view finalPath);

}  // namespace sobesednik
