// The RTF control words that the reader acts on, by name: what kind of word
// each is. What the reader then does with a word is up to the reader; every
// word not in the table is ignored (it may still stand for a fallback
// character of "\uN").
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace sobesednik {

enum class RtfWordKind : std::uint8_t {
  kParagraph,        // \par, \line: ends a line
  kCharacter,        // stands for one Windows-1251 character
  kUnicode,          // \uN
  kUnicodeSkip,      // \ucN: fallback characters after \uN
  kAnsiCodePage,     // \ansicpgN: the document's code page
  kDefaultFont,      // \deffN
  kFont,             // \fN: defines a font in the font table, selects one elsewhere
  kFontCharset,      // \fcharsetN of a font being defined
  kFontCodePage,     // \cpgN of a font being defined
  kFontTable,        // \fonttbl: a destination of font definitions
  kPlain,            // \plain: back to the default font
  kBinary,           // \binN: N bytes of data follow
  kSkipDestination,  // a destination whose content is no document text
};

struct RtfControlWord {
  RtfWordKind kind;
  unsigned char character = 0;  // for kCharacter: the Windows-1251 byte
};

// The word named `name` (the letters after the backslash, without its
// number); nullopt for a word that the reader does not act on.
// Example: findRtfControlWord("emdash") -> {kCharacter, 0x97}.
std::optional<RtfControlWord> findRtfControlWord(std::string_view name);

}  // namespace sobesednik
