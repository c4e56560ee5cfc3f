// RtfParser: one pass over an RTF document that collects the lines of its
// plain text as Windows-1251 bytes (readRtfLines in rtf_reader.h is its
// entry). It keeps a stack of group states (destination, \uc count, font),
// the fonts' code pages from the font table, and the line being read in a
// buffer of the document's size. Runs of plain characters and "\'hh"
// escapes go straight into the line; everything else passes through the
// control-word table (rtf_control_words.h) and the actions here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "rtf_byte_map.h"
#include "rtf_control_words.h"

namespace sobesednik {

class RtfParser {
 public:
  // A parser of `rtf`, which must outlive it. Throws std::bad_alloc.
  explicit RtfParser(std::string_view rtf);

  // The lines of the document: each paragraph mark ends a line, and the text
  // after the last one, if not empty, is a last line. Never fails on a
  // damaged document. Call once. Throws std::bad_alloc.
  std::vector<std::string> read();

 private:
  enum class Destination : std::uint8_t { kText, kSkip, kFontTable };

  struct GroupState {
    Destination destination = Destination::kText;
    std::uint8_t fallbackChars = 1;  // \ucN
    int font = -1;                   // \fN; -1 until the group selects one
  };

  // A control word as written: its name (at most 32 letters count) and its
  // number, when it has one.
  struct WordText {
    std::string_view name;
    bool hasParameter = false;
    long long parameter = 0;
  };

  void openGroup();
  void closeGroup();
  bool onlyPaddingLeft() const;
  bool takingText() const { return state_.destination == Destination::kText; }
  bool lineEmpty() const { return out_ == line_.get(); }

  void plainTextAndHexEscapes();
  void textRun();
  void controlSequence();
  void hexEscape();
  void controlSymbol(unsigned char symbol, bool atGroupStart);

  void controlWord(bool atGroupStart);
  std::optional<WordText> readWordText();
  void skipBinary(long long parameter);
  void act(const RtfControlWord& word, const WordText& text, bool atGroupStart);
  void fontWord(RtfWordKind kind, long long parameter);
  void unicodeCharacter(long long parameter);

  bool consumeFallback();
  void emitCodePageByte(unsigned char byte);
  void appendCharacter(unsigned char c);
  void endLine();

  const RtfByteMap& currentMap();

  const unsigned char* p_;
  const unsigned char* const end_;
  std::vector<GroupState> groups_;
  GroupState state_;
  int fallbackLeft_ = 0;
  bool atGroupStart_ = false;  // nothing but "\*" since the last "{"
  // The count of lines when a CR of the text ended the last one.
  static constexpr std::size_t kNoCr = static_cast<std::size_t>(-1);
  std::size_t linesAtCr_ = kNoCr;

  int documentCodePage_ = kRtfDefaultCodePage;
  int defaultFont_ = 0;
  int definedFont_ = -1;
  std::map<int, int> fontCodePages_;
  RtfByteMaps maps_;
  const RtfByteMap* cachedMap_ = nullptr;
  int cachedFont_ = -1;

  std::unique_ptr<char[]> line_;  // the line being read, from its start to out_
  char* out_;
  std::vector<std::string> lines_;
};

}  // namespace sobesednik
