#include "rtf_reader.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <map>
#include <memory>
#include <unordered_map>

#include "cp1251.h"

namespace sobesednik {
namespace {

constexpr int kDocumentCodePage = 0;  // a font without a code page of its own
constexpr int kDefaultCodePage = 1251;
constexpr int kMaxFallbackChars = 255;

// How a byte of some code page becomes a Windows-1251 byte; -1 where
// Windows-1251 lacks the character (it becomes "?", as a rich-edit control
// storing the text in Windows-1251 would make it).
struct ByteMap {
  std::array<unsigned char, 256> to{};
  // For the hot path: what a byte of an escape gives, and what a byte of the
  // text itself gives; -1 where the slow path must decide (a byte that becomes
  // CR or LF ends the line instead of joining it).
  std::array<std::int16_t, 256> escaped{};
  std::array<std::int16_t, 256> plain{};

  void finish();
};

enum class Destination : std::uint8_t { kText, kSkip, kFontTable };

struct GroupState {
  Destination destination = Destination::kText;
  std::uint8_t fallbackChars = 1;  // \ucN
  int font = -1;                   // \fN; -1 until the group selects one
};

enum class Word : std::uint8_t {
  kParagraph,
  kCharacter,
  kUnicode,
  kUnicodeSkip,
  kAnsiCodePage,
  kDefaultFont,
  kFont,
  kFontCharset,
  kFontCodePage,
  kFontTable,
  kPlain,
  kBinary,
  kSkipDestination,
};

struct WordInfo {
  Word word;
  unsigned char character = 0;  // for kCharacter
};

const std::unordered_map<std::string_view, WordInfo>& words() {
  static const std::unordered_map<std::string_view, WordInfo> table = [] {
    std::unordered_map<std::string_view, WordInfo> t = {
        {"par", {Word::kParagraph}},
        {"line", {Word::kParagraph}},
        {"tab", {Word::kCharacter, 0x09}},
        {"emdash", {Word::kCharacter, 0x97}},
        {"endash", {Word::kCharacter, 0x96}},
        {"lquote", {Word::kCharacter, 0x91}},
        {"rquote", {Word::kCharacter, 0x92}},
        {"ldblquote", {Word::kCharacter, 0x93}},
        {"rdblquote", {Word::kCharacter, 0x94}},
        {"bullet", {Word::kCharacter, 0x95}},
        {"u", {Word::kUnicode}},
        {"uc", {Word::kUnicodeSkip}},
        {"ansicpg", {Word::kAnsiCodePage}},
        {"deff", {Word::kDefaultFont}},
        {"f", {Word::kFont}},
        {"fcharset", {Word::kFontCharset}},
        {"cpg", {Word::kFontCodePage}},
        {"fonttbl", {Word::kFontTable}},
        {"plain", {Word::kPlain}},
        {"bin", {Word::kBinary}},
    };
    // Destinations whose content is no document text.
    for (std::string_view name : {"annotation",
                                  "atnauthor",
                                  "atndate",
                                  "atnid",
                                  "atnref",
                                  "author",
                                  "category",
                                  "colortbl",
                                  "colorschememapping",
                                  "comment",
                                  "company",
                                  "datastore",
                                  "defchp",
                                  "defpap",
                                  "doccomm",
                                  "docvar",
                                  "fldinst",
                                  "filetbl",
                                  "footer",
                                  "footerf",
                                  "footerl",
                                  "footerr",
                                  "footnote",
                                  "generator",
                                  "header",
                                  "headerf",
                                  "headerl",
                                  "headerr",
                                  "hlinkbase",
                                  "info",
                                  "keywords",
                                  "latentstyles",
                                  "listoverridetable",
                                  "listtable",
                                  "listtext",
                                  "manager",
                                  "nonshppict",
                                  "object",
                                  "objdata",
                                  "operator",
                                  "pgdsctbl",
                                  "pict",
                                  "pn",
                                  "pntext",
                                  "pntxta",
                                  "pntxtb",
                                  "private",
                                  "protusertbl",
                                  "revtbl",
                                  "rsidtbl",
                                  "rxe",
                                  "shp",
                                  "stylesheet",
                                  "subject",
                                  "tc",
                                  "template",
                                  "themedata",
                                  "title",
                                  "txe",
                                  "userprops",
                                  "wgrffmtfilter",
                                  "xe",
                                  "xmlnstbl"})
      t.emplace(name, WordInfo{Word::kSkipDestination});
    return t;
  }();
  return table;
}

// The code page that a font character set (\fcharsetN) implies. ANSI (0) is
// Western whatever the document declares, as in Windows: writers give Cyrillic
// text a font of charset 204, and LibreOffice writes the fallback of a "\uN"
// in a charset-0 font in Western bytes ("caf\u233\'e9"). Default (1), symbol
// and unknown charsets, like a font without one, follow the document.
int codePageOfCharset(long charset) {
  switch (charset) {
    case 0:
      return 1252;
    case 77:
      return 10000;
    case 161:
      return 1253;
    case 162:
      return 1254;
    case 163:
      return 1258;
    case 177:
      return 1255;
    case 178:
      return 1256;
    case 186:
      return 1257;
    case 204:
      return 1251;
    case 222:
      return 874;
    case 238:
      return 1250;
    case 255:
      return 437;
    default:
      return kDocumentCodePage;
  }
}

constexpr int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Bytes that stand for themselves in RTF text.
constexpr std::array<bool, 256> kPlain = [] {
  std::array<bool, 256> plain{};
  for (int c = 0; c < 256; ++c)
    plain[c] = c != '\\' && c != '{' && c != '}' && c != '\r' && c != '\n';
  return plain;
}();

constexpr std::array<signed char, 256> kHexValue = [] {
  std::array<signed char, 256> value{};
  for (int c = 0; c < 256; ++c)
    value[c] = static_cast<signed char>(hexValue(static_cast<unsigned char>(c)));
  return value;
}();

// The value of the two hex digits of an escape, indexed by the two digit
// bytes as one little-endian 16-bit word; -1 when either is no hex digit.
const std::array<std::int16_t, 65536>& hexPairs() {
  static const auto table = [] {
    auto t = std::make_unique<std::array<std::int16_t, 65536>>();
    for (int first = 0; first < 256; ++first)
      for (int second = 0; second < 256; ++second) {
        int high = kHexValue[first];
        int low = kHexValue[second];
        (*t)[first | second << 8] =
            static_cast<std::int16_t>(high < 0 || low < 0 ? -1 : high * 16 + low);
      }
    return t;
  }();
  return *table;
}

void ByteMap::finish() {
  for (int b = 0; b < 256; ++b) {
    const bool breaksLine = to[b] == '\r' || to[b] == '\n';
    escaped[b] = breaksLine ? std::int16_t{-1} : std::int16_t{to[b]};
    plain[b] = kPlain[b] ? escaped[b] : std::int16_t{-1};
  }
}

bool isAsciiLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

class RtfReader {
 public:
  // A line never holds more characters than the document bytes it came from,
  // so one buffer of the document's size holds any line.
  explicit RtfReader(std::string_view rtf)
      : p_(reinterpret_cast<const unsigned char*>(rtf.data())),
        end_(p_ + rtf.size()),
        line_(new char[rtf.size() + 1]),
        out_(line_.get()) {}

  std::vector<std::string> read() {
    while (p_ < end_) {
      plainTextAndHexEscapes();
      if (p_ == end_) break;
      switch (*p_) {
        case '{':
          ++p_;
          fallbackLeft_ = 0;
          groups_.push_back(state_);
          atGroupStart_ = true;
          break;
        case '}':
          ++p_;
          fallbackLeft_ = 0;
          atGroupStart_ = false;
          if (groups_.size() > 1 || (groups_.size() == 1 && onlyPaddingLeft())) {
            state_ = groups_.back();
            groups_.pop_back();
            if (groups_.empty()) p_ = end_;  // the document ends with its group
          }
          // Otherwise an unbalanced brace: ignored, so no text after it is lost.
          break;
        case '\\':
          controlSequence();
          break;
        case '\r':
        case '\n':
          ++p_;
          break;
        default:
          atGroupStart_ = false;
          textRun();
          break;
      }
    }
    if (!lineEmpty()) endLine();
    return std::move(lines_);
  }

 private:
  // True when nothing but white space and NUL bytes follows.
  bool onlyPaddingLeft() const {
    return std::all_of(p_, end_, [](unsigned char c) {
      return c == 0 || c == ' ' || c == '\t' || c == '\r' || c == '\n';
    });
  }

  bool takingText() const { return state_.destination == Destination::kText; }

  bool lineEmpty() const { return out_ == line_.get(); }

  // The hot path: while the group takes text and no fallback is pending, runs
  // of plain characters and "\'hh" escapes go straight into the line. Stops
  // before anything else, and before a byte that breaks the line.
  void plainTextAndHexEscapes() {
    if (!takingText() || fallbackLeft_ != 0) return;
    // Locals throughout: a store through `out` could otherwise alias the members.
    const ByteMap& map = currentMap();
    const std::int16_t* const plain = map.plain.data();
    const std::int16_t* const escaped = map.escaped.data();
    const std::int16_t* const pairs = hexPairs().data();
    static_assert(std::endian::native == std::endian::little, "escapes are read as words");
    constexpr std::uint32_t kEscapeStart = '\\' | '\'' << 8;
    const unsigned char* p = p_;
    const unsigned char* const stop = end_ - std::min<std::ptrdiff_t>(end_ - p_, 3);
    char* out = out_;
    while (p < stop) {
      int mapped = plain[*p];
      if (mapped >= 0) {
        *out++ = static_cast<char>(mapped);
        ++p;
        continue;
      }
      std::uint32_t escape;
      std::memcpy(&escape, p, 4);
      if ((escape & 0xFFFF) != kEscapeStart) break;
      int byte = pairs[escape >> 16];
      if (byte < 0) break;
      mapped = escaped[byte];
      if (mapped < 0) break;
      *out++ = static_cast<char>(mapped);
      p += 4;
    }
    if (p != p_) atGroupStart_ = false;
    p_ = p;
    out_ = out;
  }

  // One character of the document: skipped while it is a fallback of "\uN".
  bool consumeFallback() {
    if (fallbackLeft_ == 0) return false;
    --fallbackLeft_;
    return true;
  }

  void emitCodePageByte(unsigned char byte) { appendCharacter(currentMap().to[byte]); }

  // A character of the text. A CR or LF that the text itself holds (as "\'0d"
  // or "\u10") ends the line, as in plain text; a CR LF pair ends it once.
  void appendCharacter(unsigned char c) {
    if (c != '\r' && c != '\n') {
      *out_++ = static_cast<char>(c);
      return;
    }
    if (c == '\n' && lineEmpty() && lines_.size() == linesAtCr_) {
      linesAtCr_ = kNoCr;
      return;
    }
    endLine();
    linesAtCr_ = c == '\r' ? lines_.size() : kNoCr;
  }

  // Plain text up to the next brace, backslash or line break; its first
  // characters may be the fallback of a "\uN".
  void textRun() {
    const unsigned char* start = p_;
    while (p_ < end_ && *p_ != '\\' && *p_ != '{' && *p_ != '}' && *p_ != '\r' && *p_ != '\n') ++p_;
    if (!takingText()) return;
    if (fallbackLeft_ > 0) {
      auto skipped = std::min<std::ptrdiff_t>(fallbackLeft_, p_ - start);
      start += skipped;
      fallbackLeft_ -= static_cast<int>(skipped);
    }
    const ByteMap& map = currentMap();
    if (&map == &identity()) {
      std::copy(start, p_, out_);
      out_ += p_ - start;
    } else {
      for (const unsigned char* q = start; q < p_; ++q) emitCodePageByte(*q);
    }
  }

  void controlSequence() {
    if (end_ - p_ < 2) {  // a backslash cut off at the end
      p_ = end_;
      return;
    }
    unsigned char next = p_[1];
    const bool atGroupStart = atGroupStart_;
    atGroupStart_ = false;
    if (next == '\'') {
      hexEscape();
    } else if (isAsciiLetter(next)) {
      controlWord(atGroupStart);
    } else {
      p_ += 2;
      controlSymbol(next, atGroupStart);
    }
  }

  void hexEscape() {
    int high = end_ - p_ > 2 ? hexValue(p_[2]) : -1;
    int low = end_ - p_ > 3 ? hexValue(p_[3]) : -1;
    if (high < 0 || low < 0) {  // a damaged escape: skip it with the hex digit it has
      p_ += high < 0 ? 2 : 3;
      return;
    }
    p_ += 4;
    if (consumeFallback() || !takingText()) return;
    emitCodePageByte(static_cast<unsigned char>(high * 16 + low));
  }

  // "\*" marks its group as a destination to skip; it means that only where it
  // opens the group, as it does in every writer.
  void controlSymbol(unsigned char symbol, bool atGroupStart) {
    if (symbol == '*') {
      if (atGroupStart) {
        state_.destination = Destination::kSkip;
        atGroupStart_ = true;  // the destination's name follows
      }
      return;
    }
    if (consumeFallback() || !takingText()) return;
    switch (symbol) {
      case '\\':
      case '{':
      case '}':
        *out_++ = static_cast<char>(symbol);
        break;
      case '~':
        appendCharacter(0xA0);
        break;
      case '_':
        appendCharacter('-');
        break;
      case '\r':
      case '\n':
        endLine();
        break;
      default:
        break;
    }
  }

  // A control word. Destination words act only where they open their group.
  void controlWord(bool atGroupStart) {
    ++p_;
    const unsigned char* nameStart = p_;
    while (p_ < end_ && isAsciiLetter(*p_)) ++p_;
    std::string_view name(reinterpret_cast<const char*>(nameStart),
                          std::min<std::size_t>(static_cast<std::size_t>(p_ - nameStart), 32));
    bool hasParameter = false;
    bool negative = false;
    long long parameter = 0;
    if (end_ - p_ == 1 && *p_ == '-') {  // cut off after the sign of its number
      p_ = end_;
      return;
    }
    if (p_ < end_ && *p_ == '-' && end_ - p_ > 1 && p_[1] >= '0' && p_[1] <= '9') {
      negative = true;
      ++p_;
    }
    while (p_ < end_ && *p_ >= '0' && *p_ <= '9') {
      hasParameter = true;
      if (parameter < 100000000000LL) parameter = parameter * 10 + (*p_ - '0');
      ++p_;
    }
    if (negative) parameter = -parameter;
    if (hasParameter && p_ == end_) return;  // cut off: the number may be incomplete
    if (p_ < end_ && *p_ == ' ') ++p_;

    auto it = words().find(name);
    if (it == words().end()) {
      consumeFallback();
      return;
    }
    const WordInfo info = it->second;
    if (info.word == Word::kBinary) {
      // Binary data is never text, also not a fallback.
      long long skip = std::clamp<long long>(parameter, 0, end_ - p_);
      p_ += skip;
      consumeFallback();
      return;
    }
    if (info.word != Word::kUnicode && consumeFallback()) return;
    switch (info.word) {
      case Word::kParagraph:
        if (takingText()) endLine();
        break;
      case Word::kCharacter:
        if (takingText()) *out_++ = static_cast<char>(info.character);
        break;
      case Word::kUnicode:
        if (hasParameter) {
          unicodeCharacter(parameter);
        } else {
          consumeFallback();
        }
        break;
      case Word::kUnicodeSkip:
        state_.fallbackChars = static_cast<std::uint8_t>(
            hasParameter ? std::clamp<long long>(parameter, 0, kMaxFallbackChars) : 1);
        break;
      case Word::kAnsiCodePage:
        documentCodePage_ = static_cast<int>(std::clamp<long long>(parameter, 0, 65535));
        cachedMap_ = nullptr;
        break;
      case Word::kDefaultFont:
        defaultFont_ = static_cast<int>(std::clamp<long long>(parameter, -1, 1 << 20));
        cachedMap_ = nullptr;
        break;
      case Word::kFont:
        if (state_.destination == Destination::kFontTable) {
          definedFont_ = static_cast<int>(std::clamp<long long>(parameter, -1, 1 << 20));
        } else {
          state_.font = static_cast<int>(std::clamp<long long>(parameter, -1, 1 << 20));
        }
        break;
      case Word::kFontCharset:
        if (state_.destination == Destination::kFontTable) {
          fontCodePages_[definedFont_] = codePageOfCharset(static_cast<long>(parameter));
          cachedMap_ = nullptr;
        }
        break;
      case Word::kFontCodePage:
        if (state_.destination == Destination::kFontTable) {
          fontCodePages_[definedFont_] =
              static_cast<int>(std::clamp<long long>(parameter, 0, 65535));
          cachedMap_ = nullptr;
        }
        break;
      case Word::kFontTable:
        if (atGroupStart) state_.destination = Destination::kFontTable;
        break;
      case Word::kPlain:
        state_.font = -1;
        break;
      case Word::kSkipDestination:
        if (atGroupStart) state_.destination = Destination::kSkip;
        break;
      case Word::kBinary:
        break;
    }
  }

  // "\uN": the character itself when Windows-1251 holds it, its fallback
  // characters skipped; otherwise the fallback text stands for it.
  void unicodeCharacter(long long parameter) {
    if (consumeFallback()) return;
    if (!takingText()) {
      fallbackLeft_ = state_.fallbackChars;
      return;
    }
    long long code = parameter < 0 ? parameter + 0x10000 : parameter;
    std::optional<unsigned char> byte;
    if (code >= 0 && code <= 0xFFFF) byte = unicodeToCp1251(static_cast<char32_t>(code));
    if (byte) {
      appendCharacter(*byte);
      fallbackLeft_ = state_.fallbackChars;
    } else {
      fallbackLeft_ = 0;
    }
  }

  void endLine() {
    lines_.emplace_back(line_.get(), out_);
    out_ = line_.get();
  }

  static const ByteMap& identity() {
    static const ByteMap map = [] {
      ByteMap m{};
      for (int b = 0; b < 256; ++b) m.to[b] = static_cast<unsigned char>(b);
      m.finish();
      return m;
    }();
    return map;
  }

  // The map for "\'hh" and 8-bit text in the current font.
  const ByteMap& currentMap() {
    if (cachedMap_ != nullptr && cachedFont_ == state_.font) return *cachedMap_;
    int font = state_.font >= 0 ? state_.font : defaultFont_;
    int codePage = kDocumentCodePage;
    if (auto it = fontCodePages_.find(font); it != fontCodePages_.end()) codePage = it->second;
    if (codePage == kDocumentCodePage) codePage = documentCodePage_;
    cachedFont_ = state_.font;
    cachedMap_ = &mapFor(codePage);
    return *cachedMap_;
  }

  const ByteMap& mapFor(int codePage) {
    if (codePage == kDefaultCodePage) return identity();
    auto it = maps_.find(codePage);
    if (it != maps_.end()) return it->second;
    std::optional<std::array<char32_t, 256>> table = singleByteCodePage(codePage);
    if (!table) return identity();  // unknown or multi-byte: taken as Windows-1251
    ByteMap map{};
    for (int b = 0; b < 256; ++b) {
      std::optional<unsigned char> byte = unicodeToCp1251((*table)[b]);
      map.to[b] = byte ? *byte : '?';
    }
    map.finish();
    return maps_.emplace(codePage, map).first->second;
  }

  const unsigned char* p_;
  const unsigned char* const end_;
  std::vector<GroupState> groups_;
  GroupState state_;
  int fallbackLeft_ = 0;
  bool atGroupStart_ = false;  // nothing but "\*" since the last "{"
  // The count of lines when a CR of the text ended the last one.
  static constexpr std::size_t kNoCr = static_cast<std::size_t>(-1);
  std::size_t linesAtCr_ = kNoCr;

  int documentCodePage_ = kDefaultCodePage;
  int defaultFont_ = 0;
  int definedFont_ = -1;
  std::map<int, int> fontCodePages_;
  std::map<int, ByteMap> maps_;
  const ByteMap* cachedMap_ = nullptr;
  int cachedFont_ = -1;

  std::unique_ptr<char[]> line_;  // the line being read, from its start to out_
  char* out_;
  std::vector<std::string> lines_;
};

}  // namespace

bool isRtf(std::string_view data) {
  return data.starts_with("{\\rtf");
}

std::vector<std::string> readRtfLines(std::string_view rtf) {
  return RtfReader(rtf).read();
}

}  // namespace sobesednik
