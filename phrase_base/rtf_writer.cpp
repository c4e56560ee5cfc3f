#include "rtf_writer.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>

namespace sobesednik {
namespace {

constexpr std::string_view kHeader =
    "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
    "{\\fonttbl{\\f0\\fnil\\fcharset204 MS Sans Serif;}}\r\n"
    "\\viewkind4\\uc1\\pard\\f0\\fs16 ";
constexpr std::string_view kParagraph = "\\par\r\n";
constexpr std::string_view kFooter = "}\r\n";
// LibreOffice reads two or more spaces that stand together in one group as
// twice as many; an empty group between them keeps each one single.
constexpr std::string_view kSpaceAfterSpace = "{} ";

constexpr std::size_t kPieceSize = 1 << 20;
constexpr std::size_t kSlack = 64;  // room for one escape or one fixed text after a check

// The RTF text of every byte, padded to four bytes so that it can be copied
// whole: itself, an escaped symbol, or "\'hh".
struct EscapeTable {
  std::array<std::array<char, 4>, 256> text{};
  std::array<unsigned char, 256> length{};

  EscapeTable() {
    constexpr char kHex[] = "0123456789abcdef";
    for (int b = 0; b < 256; ++b) {
      auto& t = text[b];
      if (b < 0x20 || b >= 0x80) {
        t = {'\\', '\'', kHex[b >> 4], kHex[b & 15]};
        length[b] = 4;
      } else if (b == '\\' || b == '{' || b == '}') {
        t = {'\\', static_cast<char>(b), 0, 0};
        length[b] = 2;
      } else {
        t = {static_cast<char>(b), 0, 0, 0};
        length[b] = 1;
      }
    }
  }
};

class PieceWriter {
 public:
  // `pieceSize` bytes are handed on at a time; a short document fits one piece.
  PieceWriter(const RtfSink& sink, std::size_t pieceSize)
      : sink_(sink),
        pieceSize_(pieceSize),
        buffer_(new char[pieceSize + kSlack]),
        out_(buffer_.get()) {}

  bool ok() const { return ok_; }

  // Makes sure at least kSlack bytes can be written; false once the sink stopped.
  bool room() {
    if (out_ < buffer_.get() + pieceSize_) return ok_;
    return flush();
  }

  void put(std::string_view text) {
    std::memcpy(out_, text.data(), text.size());
    out_ += text.size();
  }

  // Writes `line` escaped, in runs of as many characters as surely fit
  // (each takes at most four bytes), with one check of room a run.
  void putLine(const std::string& line, const EscapeTable& escapes) {
    const char* c = line.data();
    const char* const end = c + line.size();
    bool afterSpace = false;
    while (c != end) {
      if (!room()) return;
      const auto fit = static_cast<std::size_t>(buffer_.get() + pieceSize_ + kSlack - out_) / 4;
      const char* const stop = c + std::min(fit, static_cast<std::size_t>(end - c));
      for (; c != stop; ++c) {
        const auto b = static_cast<unsigned char>(*c);
        if (b == ' ' && afterSpace) {
          std::memcpy(out_, kSpaceAfterSpace.data(), kSpaceAfterSpace.size());
          out_ += kSpaceAfterSpace.size();
        } else {
          std::memcpy(out_, escapes.text[b].data(), 4);
          out_ += escapes.length[b];
        }
        afterSpace = b == ' ';
      }
    }
  }

  bool flush() {
    if (ok_ && out_ != buffer_.get())
      ok_ = sink_(std::string_view(buffer_.get(), static_cast<std::size_t>(out_ - buffer_.get())));
    out_ = buffer_.get();
    return ok_;
  }

 private:
  const RtfSink& sink_;
  const std::size_t pieceSize_;
  std::unique_ptr<char[]> buffer_;
  char* out_;
  bool ok_ = true;
};

const EscapeTable& escapeTable() {
  static const EscapeTable table;
  return table;
}

}  // namespace

bool writeRtfLines(const std::vector<std::string>& lines, const RtfSink& sink) {
  const EscapeTable& escapes = escapeTable();
  static_assert(kHeader.size() <= kPieceSize && kParagraph.size() <= kSlack &&
                kSpaceAfterSpace.size() <= 4 && kFooter.size() <= kSlack);
  // At most four bytes a character: a piece need never be larger than that.
  std::size_t bound = kHeader.size() + kFooter.size() + lines.size() * kParagraph.size();
  for (const std::string& line : lines) bound += 4 * line.size();
  PieceWriter writer(sink, std::min(bound, kPieceSize));
  writer.put(kHeader);
  for (const std::string& line : lines) {
    writer.putLine(line, escapes);
    if (!writer.room()) return false;
    writer.put(kParagraph);
  }
  if (!writer.room()) return false;
  writer.put(kFooter);
  return writer.flush();
}

std::string writeRtfLines(const std::vector<std::string>& lines) {
  const EscapeTable& escapes = escapeTable();
  std::size_t size = kHeader.size() + kFooter.size() + lines.size() * kParagraph.size();
  for (const std::string& line : lines)
    for (char c : line) size += escapes.length[static_cast<unsigned char>(c)];
  std::string rtf;
  rtf.reserve(size);
  writeRtfLines(lines, [&rtf](std::string_view piece) {
    rtf += piece;
    return true;
  });
  return rtf;
}

}  // namespace sobesednik
