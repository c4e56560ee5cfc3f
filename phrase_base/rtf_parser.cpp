#include "rtf_parser.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "cp1251.h"

namespace sobesednik {
namespace {

constexpr int kMaxFallbackChars = 255;

constexpr int hexValue(unsigned char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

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

bool isAsciiLetter(unsigned char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isDigit(unsigned char c) {
  return c >= '0' && c <= '9';
}

int clampToInt(long long value, int low, int high) {
  return static_cast<int>(std::clamp<long long>(value, low, high));
}

}  // namespace

// A line never holds more characters than the document bytes it came from,
// so one buffer of the document's size holds any line.
RtfParser::RtfParser(std::string_view rtf)
    : p_(reinterpret_cast<const unsigned char*>(rtf.data())),
      end_(p_ + rtf.size()),
      line_(new char[rtf.size() + 1]),
      out_(line_.get()) {}

std::vector<std::string> RtfParser::read() {
  while (p_ < end_) {
    plainTextAndHexEscapes();
    if (p_ == end_) break;
    switch (*p_) {
      case '{':
        openGroup();
        break;
      case '}':
        closeGroup();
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

void RtfParser::openGroup() {
  ++p_;
  fallbackLeft_ = 0;
  groups_.push_back(state_);
  atGroupStart_ = true;
}

// An unbalanced "}" is ignored, so that no text after it is lost; the one
// that closes the document's group ends the reading.
void RtfParser::closeGroup() {
  ++p_;
  fallbackLeft_ = 0;
  atGroupStart_ = false;
  if (groups_.size() > 1 || (groups_.size() == 1 && onlyPaddingLeft())) {
    state_ = groups_.back();
    groups_.pop_back();
    if (groups_.empty()) p_ = end_;
  }
}

// True when nothing but white space and NUL bytes follows.
bool RtfParser::onlyPaddingLeft() const {
  return std::all_of(p_, end_, [](unsigned char c) {
    return c == 0 || c == ' ' || c == '\t' || c == '\r' || c == '\n';
  });
}

// The hot path: while the group takes text and no fallback is pending, runs
// of plain characters and "\'hh" escapes go straight into the line. Stops
// before anything else, and before a byte that breaks the line.
void RtfParser::plainTextAndHexEscapes() {
  if (!takingText() || fallbackLeft_ != 0) return;
  // Locals throughout: a store through `out` could otherwise alias the members.
  const RtfByteMap& map = currentMap();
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

// Plain text up to the next brace, backslash or line break; its first
// characters may be the fallback of a "\uN".
void RtfParser::textRun() {
  const unsigned char* start = p_;
  while (p_ < end_ && *p_ != '\\' && *p_ != '{' && *p_ != '}' && *p_ != '\r' && *p_ != '\n') ++p_;
  if (!takingText()) return;
  if (fallbackLeft_ > 0) {
    auto skipped = std::min<std::ptrdiff_t>(fallbackLeft_, p_ - start);
    start += skipped;
    fallbackLeft_ -= static_cast<int>(skipped);
  }
  const RtfByteMap& map = currentMap();
  if (&map == &RtfByteMaps::identity()) {
    std::copy(start, p_, out_);
    out_ += p_ - start;
  } else {
    for (const unsigned char* q = start; q < p_; ++q) emitCodePageByte(*q);
  }
}

// controlSequence, controlWord, readWordText and act are inline: each has one
// caller, and every control word of the document passes through them.
inline void RtfParser::controlSequence() {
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

void RtfParser::hexEscape() {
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
void RtfParser::controlSymbol(unsigned char symbol, bool atGroupStart) {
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

// A control word: a word that the table does not know only counts as a
// fallback character; every other one but "\u" and "\bin" is a fallback
// character when one is pending, and else acts.
inline void RtfParser::controlWord(bool atGroupStart) {
  const std::optional<WordText> text = readWordText();
  if (!text) return;
  const std::optional<RtfControlWord> word = findRtfControlWord(text->name);
  if (!word) {
    consumeFallback();
    return;
  }
  if (word->kind == RtfWordKind::kBinary) {
    skipBinary(text->parameter);
    return;
  }
  if (word->kind != RtfWordKind::kUnicode && consumeFallback()) return;
  act(*word, *text, atGroupStart);
}

// Reads the backslash, the name, the number and the space that ends the
// word; nullopt when the document ends in its number, which may then be
// incomplete.
inline std::optional<RtfParser::WordText> RtfParser::readWordText() {
  ++p_;
  const unsigned char* nameStart = p_;
  while (p_ < end_ && isAsciiLetter(*p_)) ++p_;
  WordText text;
  text.name = std::string_view(reinterpret_cast<const char*>(nameStart),
                               std::min<std::size_t>(static_cast<std::size_t>(p_ - nameStart), 32));
  if (end_ - p_ == 1 && *p_ == '-') {  // cut off after the sign of its number
    p_ = end_;
    return std::nullopt;
  }
  bool negative = false;
  if (p_ < end_ && *p_ == '-' && end_ - p_ > 1 && isDigit(p_[1])) {
    negative = true;
    ++p_;
  }
  while (p_ < end_ && isDigit(*p_)) {
    text.hasParameter = true;
    if (text.parameter < 100000000000LL) text.parameter = text.parameter * 10 + (*p_ - '0');
    ++p_;
  }
  if (negative) text.parameter = -text.parameter;
  if (text.hasParameter && p_ == end_) return std::nullopt;
  if (p_ < end_ && *p_ == ' ') ++p_;
  return text;
}

// "\binN": N bytes of data, never text, also not a fallback; the word itself
// counts as one fallback character.
void RtfParser::skipBinary(long long parameter) {
  p_ += std::clamp<long long>(parameter, 0, end_ - p_);
  consumeFallback();
}

// What a known word does. Destination words act only where they open their
// group.
inline void RtfParser::act(const RtfControlWord& word, const WordText& text, bool atGroupStart) {
  switch (word.kind) {
    case RtfWordKind::kParagraph:
      if (takingText()) endLine();
      break;
    case RtfWordKind::kCharacter:
      if (takingText()) *out_++ = static_cast<char>(word.character);
      break;
    case RtfWordKind::kUnicode:
      if (text.hasParameter) {
        unicodeCharacter(text.parameter);
      } else {
        consumeFallback();
      }
      break;
    case RtfWordKind::kUnicodeSkip:
      state_.fallbackChars = static_cast<std::uint8_t>(
          text.hasParameter ? clampToInt(text.parameter, 0, kMaxFallbackChars) : 1);
      break;
    case RtfWordKind::kAnsiCodePage:
      documentCodePage_ = clampToInt(text.parameter, 0, 65535);
      cachedMap_ = nullptr;
      break;
    case RtfWordKind::kDefaultFont:
      defaultFont_ = clampToInt(text.parameter, -1, 1 << 20);
      cachedMap_ = nullptr;
      break;
    case RtfWordKind::kFont:
    case RtfWordKind::kFontCharset:
    case RtfWordKind::kFontCodePage:
      fontWord(word.kind, text.parameter);
      break;
    case RtfWordKind::kFontTable:
      if (atGroupStart) state_.destination = Destination::kFontTable;
      break;
    case RtfWordKind::kPlain:
      state_.font = -1;
      break;
    case RtfWordKind::kSkipDestination:
      if (atGroupStart) state_.destination = Destination::kSkip;
      break;
    case RtfWordKind::kBinary:
      break;
  }
}

// In the font table "\fN" names the font being defined and "\fcharsetN" and
// "\cpgN" give its code page; elsewhere "\fN" selects a font for the group
// and the other two mean nothing.
void RtfParser::fontWord(RtfWordKind kind, long long parameter) {
  const bool defining = state_.destination == Destination::kFontTable;
  if (kind == RtfWordKind::kFont) {
    const int font = clampToInt(parameter, -1, 1 << 20);
    if (defining) {
      definedFont_ = font;
    } else {
      state_.font = font;
    }
    return;
  }
  if (!defining) return;
  fontCodePages_[definedFont_] = kind == RtfWordKind::kFontCharset
                                     ? rtfCodePageOfCharset(static_cast<long>(parameter))
                                     : clampToInt(parameter, 0, 65535);
  cachedMap_ = nullptr;
}

// "\uN": the character itself when Windows-1251 holds it, its fallback
// characters skipped; otherwise the fallback text stands for it.
void RtfParser::unicodeCharacter(long long parameter) {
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

// One character of the document: skipped while it is a fallback of "\uN".
bool RtfParser::consumeFallback() {
  if (fallbackLeft_ == 0) return false;
  --fallbackLeft_;
  return true;
}

void RtfParser::emitCodePageByte(unsigned char byte) {
  appendCharacter(currentMap().to[byte]);
}

// A character of the text. A CR or LF that the text itself holds (as "\'0d"
// or "\u10") ends the line, as in plain text; a CR LF pair ends it once.
void RtfParser::appendCharacter(unsigned char c) {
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

void RtfParser::endLine() {
  lines_.emplace_back(line_.get(), out_);
  out_ = line_.get();
}

// The map for "\'hh" and 8-bit text in the current font.
const RtfByteMap& RtfParser::currentMap() {
  if (cachedMap_ != nullptr && cachedFont_ == state_.font) return *cachedMap_;
  const int font = state_.font >= 0 ? state_.font : defaultFont_;
  int codePage = kRtfDocumentCodePage;
  if (auto it = fontCodePages_.find(font); it != fontCodePages_.end()) codePage = it->second;
  if (codePage == kRtfDocumentCodePage) codePage = documentCodePage_;
  cachedFont_ = state_.font;
  cachedMap_ = &maps_.forCodePage(codePage);
  return *cachedMap_;
}

}  // namespace sobesednik
