// The code pages of Windows: MultiByteToWideChar and WideCharToMultiByte,
// made to refuse what glibc's iconv refuses. Windows gives the unassigned
// bytes of its code pages (0x98 of 1251, 0x81 of 1252) the C1 control of the
// same number, and WideCharToMultiByte maps a missing character to a
// look-alike ("é" to "e") unless told not to; neither happens here.
#include <windows.h>

#include "code_page.h"
#include "cp1251.h"

namespace sobesednik {
namespace {

constexpr UINT kCp1251 = 1251;

// The length of the UTF-8 sequence that `lead` starts, by the lead alone
// (1 for a byte that starts none).
std::size_t sequenceLength(unsigned char lead) {
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 1;
}

// `utf8` as UTF-16, or nullopt when it is no valid UTF-8.
std::optional<std::wstring> strictWide(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  const int size = static_cast<int>(utf8.size());
  const int length =
      ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) return std::nullopt;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, wide.data(), length);
  return wide;
}

// `wide` as Windows-1251 appended to `*out`; false, appending nothing, when a
// character has no byte of its own there.
bool appendCp1251(std::wstring_view wide, std::string* out) {
  if (wide.empty()) return true;
  if (wide.find(L'\u0098') != std::wstring_view::npos) return false;
  const int size = static_cast<int>(wide.size());
  BOOL usedDefault = FALSE;
  const int length = ::WideCharToMultiByte(kCp1251, WC_NO_BEST_FIT_CHARS, wide.data(), size,
                                           nullptr, 0, nullptr, &usedDefault);
  if (length <= 0 || usedDefault) return false;
  const std::size_t start = out->size();
  out->resize(start + static_cast<std::size_t>(length));
  ::WideCharToMultiByte(kCp1251, WC_NO_BEST_FIT_CHARS, wide.data(), size, out->data() + start,
                        length, nullptr, &usedDefault);
  return true;
}

}  // namespace

std::optional<std::array<char32_t, 256>> decodeCodePageBytes(int codePage) {
  CPINFO info{};
  if (codePage <= 0 || !::GetCPInfo(static_cast<UINT>(codePage), &info)) return std::nullopt;
  std::array<char32_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    const char byte = static_cast<char>(b);
    wchar_t wide[2] = {};
    const int length =
        ::MultiByteToWideChar(static_cast<UINT>(codePage), MB_ERR_INVALID_CHARS, &byte, 1, wide, 2);
    const bool c1StandIn = b >= 0x80 && b <= 0x9F && wide[0] == static_cast<wchar_t>(b);
    const bool leadByte = info.MaxCharSize > 1 && ::IsDBCSLeadByteEx(codePage, byte);
    table[b] =
        length == 1 && !c1StandIn && !leadByte ? static_cast<char32_t>(wide[0]) : kUnassigned;
  }
  return table;
}

std::size_t encodeCp1251(std::string_view utf8, std::string* out) {
  if (std::optional<std::wstring> wide = strictWide(utf8); wide && appendCp1251(*wide, out))
    return std::string_view::npos;
  // Something is refused: find it one sequence at a time.
  std::size_t offset = 0;
  while (offset < utf8.size()) {
    const std::size_t length =
        std::min(sequenceLength(static_cast<unsigned char>(utf8[offset])), utf8.size() - offset);
    const std::optional<std::wstring> wide = strictWide(utf8.substr(offset, length));
    if (!wide || !appendCp1251(*wide, out)) return offset;
    offset += length;
  }
  return std::string_view::npos;
}

bool isValidUtf8(std::string_view text) {
  return strictWide(text).has_value();
}

}  // namespace sobesednik
