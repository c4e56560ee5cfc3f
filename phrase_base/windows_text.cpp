/*
 * Converts text between UTF-8 and UTF-16, turns program paths into system paths and back, reads
 * the system's error text, and names the mutex that locks a folder. Both conversions call Windows
 * twice: the first call, given no buffer, returns the length needed, and the second fills a string
 * already of that size. The lock name is a fixed prefix followed by the final path, upper-cased
 * under the invariant locale and with "\" turned to "/". When prefix and path together would pass
 * kLongestLockName, 16 hex digits of an FNV-1a hash of that upper-cased path take the path's
 * place.
 */
#include "windows_text.h"

#include <cstdint>

namespace sobesednik {
namespace {

constexpr std::wstring_view kLockNamePrefix = L"Global\\Sobesednik.Base.";
// Kernel object names are shorter than MAX_PATH; a longer path is hashed.
constexpr std::size_t kLongestLockName = 240;

}  // namespace

std::wstring wideOf(std::string_view utf8) {
  if (utf8.empty()) return {};
  const int size = static_cast<int>(utf8.size());
  const int length = ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), length);
  return wide;
}

std::string utf8Of(std::wstring_view wide) {
  if (wide.empty()) return {};
  const int size = static_cast<int>(wide.size());
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), length, nullptr, nullptr);
  return utf8;
}

std::wstring widePath(std::string_view path) {
  std::wstring wide = wideOf(path);
  for (wchar_t& c : wide)
    if (c == L'/') c = L'\\';
  return wide;
}

std::string programPath(std::wstring_view path) {
  std::wstring text(path);
  // "\\?\UNC\" is 8 characters, so "\\?\UNC\srv\share" keeps "srv\share" behind a new "\\" and
  // leaves the loop below as "//srv/share". The plain "\\?\" prefix is 4 characters and is dropped
  // whole.
  if (text.starts_with(L"\\\\?\\UNC\\"))
    text = L"\\\\" + text.substr(8);
  else if (text.starts_with(L"\\\\?\\"))
    text = text.substr(4);
  for (wchar_t& c : text)
    if (c == L'\\') c = L'/';
  return utf8Of(text);
}

std::string systemMessage(DWORD error) {
  wchar_t* buffer = nullptr;
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
  std::string message;
  if (length > 0 && buffer != nullptr) message = utf8Of(std::wstring_view(buffer, length));
  if (buffer != nullptr) ::LocalFree(buffer);
  // A text ending in ".\r\n" loses all three characters here. A message stripped down to nothing
  // falls back to "error <n>".
  while (!message.empty() && (message.back() == '\n' || message.back() == '\r' ||
                              message.back() == ' ' || message.back() == '.'))
    message.pop_back();
  return message.empty() ? "error " + std::to_string(error) : message;
}

std::wstring folderLockName(std::wstring_view finalPath) {
  std::wstring upper(finalPath);
  if (!upper.empty()) {
    // The upper-cased text is written over the copy, with the same length given for source and
    // destination. Two spellings of a path that differ only in case then give one name.
    const int size = static_cast<int>(upper.size());
    ::LCMapStringEx(LOCALE_NAME_INVARIANT, LCMAP_UPPERCASE, finalPath.data(), size, upper.data(),
                    size, nullptr, nullptr, 0);
  }
  // "\" separates the namespaces of kernel object names.
  for (wchar_t& c : upper)
    if (c == L'\\') c = L'/';
  std::wstring name(kLockNamePrefix);
  if (name.size() + upper.size() <= kLongestLockName) return name + upper;
  // Each UTF-16 unit is mixed in as one 16-bit value. The 64-bit result becomes 16 hex digits, so
  // the name is the prefix plus 16 characters.
  std::uint64_t hash = 14695981039346656037u;  // FNV-1a
  for (wchar_t c : upper) {
    hash ^= static_cast<std::uint16_t>(c);
    hash *= 1099511628211u;
  }
  wchar_t digits[17];
  // The low 4 bits fill the string from the right, so digits[15] holds the lowest nibble and
  // digits[0] the highest.
  for (int i = 15; i >= 0; --i, hash >>= 4) digits[i] = L"0123456789ABCDEF"[hash & 15];
  digits[16] = L'\0';
  return name + digits;
}

}  // namespace sobesednik
