// sobesednik-term --find TEXT and --forget TEXT: where a text stands in the
// phrase base, and forgetting it, for a person who looks after what the
// program learned.
#pragma once

#include <cstdio>
#include <string>

#include "base_folder.h"

namespace sobesednik {

// Prints on `out` each place where the UTF-8 `text` stands in `folder`'s
// phrase base, one a line («Words.Dat:2: ответ «Пока.» у ключа «ПРИВЕТ»»),
// waiting for the folder while another program holds it. Returns the exit
// status (options.h): kExitOk when found; kExitFailure, with a message on
// `err`, when not found or a Base file cannot be read; kExitUsage when the
// text cannot be typed in Windows-1251.
int runFind(BaseFolder& folder, const std::string& text, std::FILE* out, std::FILE* err);

// Removes the UTF-8 `text` as a reply of every key and as a line of W1.Dat
// and W2.Dat (ReplyEngine::forgetText), and prints each place removed as
// runFind does. Returns kExitOk when something was removed; kExitFailure,
// with a message on `err`, when there was nothing to remove or a Base file
// cannot be read or written (every file then as before); kExitUsage as
// runFind.
int runForget(BaseFolder& folder, const std::string& text, std::FILE* out, std::FILE* err);

}  // namespace sobesednik
