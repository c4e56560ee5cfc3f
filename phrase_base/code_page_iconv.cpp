// The code pages of a POSIX system, through glibc's iconv.
#include <iconv.h>

#include <cerrno>

#include "code_page.h"
#include "cp1251.h"

namespace sobesednik {
namespace {

// Owns one iconv conversion descriptor. Copying is deleted so that the descriptor is closed once,
// and only when it opened.
class Iconv {
 public:
  Iconv(const char* to, const char* from) : handle_(iconv_open(to, from)) {}
  ~Iconv() {
    if (ok()) iconv_close(handle_);
  }
  Iconv(const Iconv&) = delete;
  Iconv& operator=(const Iconv&) = delete;

  // iconv_open reports failure as `(iconv_t)-1`, so that value marks a descriptor that must not be
  // used or closed.
  bool ok() const { return handle_ != reinterpret_cast<iconv_t>(-1); }

  // Forgets any shift state left by a failed conversion.
  void reset() { iconv(handle_, nullptr, nullptr, nullptr, nullptr); }

  // Converts as much of `in` as possible into `out`; returns false and leaves
  // `in` at the offending bytes on EILSEQ or EINVAL.
  bool convert(std::string_view& in, std::string& out) {
    char* src = const_cast<char*>(in.data());
    std::size_t srcLeft = in.size();
    // Output goes through a fixed 4096-byte buffer, and each pass appends whatever iconv wrote,
    // even when the pass stopped on an error.
    char buffer[4096];
    bool good = true;
    while (srcLeft > 0) {
      char* dst = buffer;
      std::size_t dstLeft = sizeof buffer;
      std::size_t rc = iconv(handle_, &src, &srcLeft, &dst, &dstLeft);
      out.append(buffer, static_cast<std::size_t>(dst - buffer));
      // E2BIG only means the buffer filled, so the loop runs again. Any other error (a bad
      // sequence, or one cut off at the end) stops with `src` at the bytes that were refused.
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

}  // namespace

std::optional<std::array<char32_t, 256>> decodeCodePageBytes(int codePage) {
  Iconv cd("UTF-32LE", ("CP" + std::to_string(codePage)).c_str());
  if (!cd.ok()) return std::nullopt;
  std::array<char32_t, 256> table{};
  for (int b = 0; b < 256; ++b) {
    char byte = static_cast<char>(b);
    std::string_view in(&byte, 1);
    std::string out;
    // A byte counts as assigned only when it converts alone into exactly one four-byte UTF-32
    // unit. After a refusal, reset clears the shift state so that the next byte starts fresh.
    if (!cd.convert(in, out) || out.size() != 4) {
      table[b] = kUnassigned;
      cd.reset();
      continue;
    }
    // UTF-32LE puts the lowest byte first, so bytes 0x41 0x00 0x00 0x00 give 0x41.
    table[b] = static_cast<char32_t>(static_cast<unsigned char>(out[0])) |
               static_cast<char32_t>(static_cast<unsigned char>(out[1])) << 8 |
               static_cast<char32_t>(static_cast<unsigned char>(out[2])) << 16 |
               static_cast<char32_t>(static_cast<unsigned char>(out[3])) << 24;
  }
  return table;
}

std::size_t encodeCp1251(std::string_view utf8, std::string* out) {
  Iconv cd("CP1251", "UTF-8");
  std::string_view rest = utf8;
  if (cd.convert(rest, *out)) return std::string_view::npos;
  // The offset is the number of bytes consumed: 10 bytes of input with 3 left unconverted give 7.
  return utf8.size() - rest.size();
}

bool isValidUtf8(std::string_view text) {
  Iconv cd("UTF-32LE", "UTF-8");
  std::string out;
  // The UTF-32 output is thrown away; only whether the conversion succeeded matters.
  return cd.convert(text, out);
}

}  // namespace sobesednik
