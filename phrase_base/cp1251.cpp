#include "cp1251.h"

#include <iconv.h>

#include <cerrno>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

namespace sobesednik {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

class Iconv {
 public:
  Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(handle_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Forgets any shift state left by a failed conversion.
  void reset() { iconv(handle_, nullptr, nullptr, nullptr, nullptr); }

  // Converts as much of `in` as possible into `out`; returns false and leaves
  // `in` at the offending bytes on EILSEQ or EINVAL.
  bool convert(std::string_view& in, std::string& out) {
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    char buffer[4096];
    bool good = true;
    while (srcLeft > 0) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      std::size_t rc = iconv(handle_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      if (rc == static_cast<std::size_t>(-1) && errno != E2BIG) {
        good = false;
        break;
      }
    }
    in = std::string_view(src, srcLeft);
    return good;
  }

 private:
  iconv_t handle_;
};

// Decodes single bytes of `codePage` one at a time into UTF-32.
std::optional<std::array<char32_t, 256>> buildTable(const std::string& codePage) {
  Iconv cd("UTF-32LE", codePage.c_str());
  if (!cd.ok()) return std::nullopt;
  std::array<char32_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    char byte = static_cast<char>(b);
    std::string_view in(&byte, 1);
    std::string out;
    if (!cd.convert(in, out) || out.size() != 4) {
      table[b] = kReplacement;
      cd.reset();
      continue;
    }
    table[b] = static_cast<char32_t>(static_cast<unsigned char>(out[0])) |
               static_cast<char32_t>(static_cast<unsigned char>(out[1])) << 8 |
               static_cast<char32_t>(static_cast<unsigned char>(out[2])) << 16 |
               static_cast<char32_t>(static_cast<unsigned char>(out[3])) << 24;
  }
  return table;
}

struct Cp1251Tables {
  std::array<char32_t, 256> toUnicode{};
  // Byte of each character of the Basic Multilingual Plane, -1 where none.
  std::vector<short> fromBmp = std::vector<short>(0x10000, -1);

  Cp1251Tables() {
    toUnicode = *buildTable("CP1251");
    toUnicode[0x98] = 0x98;
    for (int b = 0; b < 256; ++b)
      if (b != 0x98 && toUnicode[b] < 0x10000) fromBmp[toUnicode[b]] = static_cast<short>(b);
  }
};

const Cp1251Tables& tables() {
  static const Cp1251Tables instance;
  return instance;
}

}  // namespace

char32_t cp1251ToUnicode(unsigned char byte) {
  return tables().toUnicode[byte];
}

std::optional<unsigned char> unicodeToCp1251(char32_t ch) {
  if (ch < 0x80) return static_cast<unsigned char>(ch);
  if (ch >= 0x10000) return std::nullopt;
  short byte = tables().fromBmp[ch];
  if (byte < 0) return std::nullopt;
  return static_cast<unsigned char>(byte);
}

std::string cp1251ToUtf8(std::string_view bytes) {
  Iconv cd("UTF-8", "CP1251");
  std::string out;
  out.reserve(bytes.size() * 2);
  while (!bytes.empty()) {
    if (cd.convert(bytes, out)) break;
    // Only 0x98 is unassigned; show it as U+0098 and go on.
    out += "\xC2\x98";
    bytes.remove_prefix(1);
  }
  return out;
}

std::optional<std::string> utf8ToCp1251(std::string_view utf8) {
  Iconv cd("CP1251", "UTF-8");
  std::string out;
  out.reserve(utf8.size());
  if (!cd.convert(utf8, out)) return std::nullopt;
  return out;
}

bool isValidUtf8(std::string_view text) {
  Iconv cd("UTF-32LE", "UTF-8");
  std::string out;
  return cd.convert(text, out);
}

std::optional<std::string> firstCharacterNotInCp1251(std::string_view utf8) {
  Iconv cd("CP1251", "UTF-8");
  std::string out;
  std::string_view rest = utf8;
  if (cd.convert(rest, out)) return std::nullopt;
  // Take the whole UTF-8 sequence that starts at the offending byte.
  std::size_t length = 1;
  while (length < rest.size() && length < 4 &&
         (static_cast<unsigned char>(rest[length]) & 0xC0) == 0x80)
    ++length;
  return std::string(rest.substr(0, length));
}

std::optional<std::array<char32_t, 256>> singleByteCodePage(int codePage) {
  static std::mutex mutex;
  static std::map<int, std::optional<std::array<char32_t, 256>>> cache;
  std::lock_guard lock(mutex);
  auto it = cache.find(codePage);
  if (it == cache.end()) {
    auto table = buildTable("CP" + std::to_string(codePage));
    // A multi-byte code page decodes no lone lead byte; refuse those.
    if (table) {
      int unassigned = 0;
      for (char32_t c : *table) unassigned += c == kReplacement;
      if (unassigned > 32) table.reset();
    }
    it = cache.emplace(codePage, table).first;
  }
  return it->second;
}

}  // namespace sobesednik
