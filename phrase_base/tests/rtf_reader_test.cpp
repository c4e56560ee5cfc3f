#include "rtf_reader.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "cp1251.h"

namespace sobesednik {
namespace {

// A case of the reader: an RTF text and the lines it holds, written in UTF-8
// so that a failure shows readable text. The reader's Windows-1251 lines are
// turned into UTF-8 for the comparison (a one-to-one map of all 256 bytes).
struct Case {
  // Streamed after a failed comparison, so the failing row can be told apart from its neighbours
  // in one loop.
  const char* name;
  std::string rtf;
  std::vector<std::string> lines;
};

// Each reader line is converted on its own, so line boundaries stay where the reader put them and
// an empty line stays an empty string.
std::vector<std::string> utf8Lines(std::string_view rtf) {
  std::vector<std::string> lines;
  for (const std::string& line : readRtfLines(rtf)) lines.push_back(cp1251ToUtf8(line));
  return lines;
}

// The array is taken by reference so N is deduced from the table. EXPECT_EQ does not stop the
// loop, so one run reports every mismatching row by its name.
template <std::size_t N>
void expectAll(const Case (&cases)[N]) {
  for (const Case& c : cases) EXPECT_EQ(utf8Lines(c.rtf), c.lines) << c.name;
}

// The usual opening of a rich-edit control's document, for cases that need
// nothing else from the header.
std::string doc(std::string_view body) {
  // The header declares code page 1251 and a charset 204 font. Its last space ends \fs16, so the
  // body's text starts right after it. The trailing CR LF after the closing brace checks that
  // whitespace past the end adds no line.
  return "{\\rtf1\\ansi\\ansicpg1251\\deff0\\deflang1049"
         "{\\fonttbl{\\f0\\fnil\\fcharset204 MS Sans Serif;}}\r\n"
         "\\viewkind4\\uc1\\pard\\f0\\fs16 " +
         std::string(body) + "}\r\n";
}

// The opening must be exactly "{\rtf". The rows show that five bytes are enough and fewer are not,
// and that a leading space or an upper-case word is refused.
TEST(RtfReader, RecognisesAnRtfDocumentByItsOpening) {
  const struct {
    const char* name;
    std::string_view data;
    bool rtf;
  } cases[] = {
      {"rich-edit header", "{\\rtf1\\ansi\\ansicpg1251 x}", true},
      {"bare opening", "{\\rtf", true},
      {"empty file", "", false},
      {"plain Russian text", "\xCF\xF0\xE8\xE2\xE5\xF2\r\n", false},
      {"leading space", " {\\rtf1}", false},
      {"opening cut short", "{\\rt", false},
      {"upper case", "{\\RTF1}", false},
  };
  for (const auto& c : cases) EXPECT_EQ(isRtf(c.data), c.rtf) << c.name;
}

TEST(RtfReader, HexEscapesInWindows1251) {
  // An escape takes exactly two hex digits of either case, and any digits or letters after them
  // are plain text. A space after an escape is kept, because an escape has no delimiter to swallow
  // it, unlike a control word.
  const Case cases[] = {
      {"lower-case hex", doc(R"(\'cf\'f0\'e8\'e2\'e5\'f2\par)"), {"Привет"}},
      {"upper-case hex", doc(R"(\'CF\'F0\'E8\'E2\'E5\'F2\par)"), {"Привет"}},
      {"mixed-case hex", doc(R"(\'Cf\'fA\'a8\'B8\par)"), {"ПъЁё"}},
      {"alphabet ends", doc(R"(\'c0\'df\'e0\'ff\par)"), {"АЯая"}},
      {"an escape takes two hex digits only", doc(R"(\'e0123\'e1af\par)"), {"а123бaf"}},
      {"space after an escape is text", doc(R"(\'e0 \'e1  \'e2\par)"), {"а б  в"}},
      {"punctuation of the code page", doc(R"(\'ab\'bb\'96\'97\'b9\'85\par)"), {"«»–—№…"}},
  };
  expectAll(cases);
}

TEST(RtfReader, UnicodeCharactersAndTheirFallbacks) {
  const Case cases[] = {
      {"held, fallback \\'3f (LibreOffice)", doc(R"(\u1055\'3f\u1088\'3f\par)"), {"Пр"}},
      {"held, fallback '?' (pandoc)", "{\\rtf1\\ansi \\u1055?\\u1088?\\par}", {"Пр"}},
      {"held, fallback \\'cf in the code page (AbiWord, ru_RU)",
       doc(R"(\uc1\u1055\'cf\uc1\u1088\'f0\par)"),
       {"Пр"}},
      {"held, fallback a control word", doc(R"(\u8212\endash x\par)"), {"—x"}},
      {"held, \\uc2 skips two fallback characters", doc(R"(\uc2\u1055\'cf\'cfx\par)"), {"Пx"}},
      {"held, \\uc2 fallback of plain text", doc(R"(\uc2\u1055??x\par)"), {"Пx"}},
      {"held, \\uc0 has no fallback (AbiWord, C locale)",
       doc(R"(\uc0\u1055 \uc0\u1088 x\uc0\u1080y\par)"),
       {"Прxиy"}},
      {"the delimiting space is no fallback", doc(R"(\uc1\u1055 ?x\par)"), {"Пx"}},
      {"held, ASCII", doc(R"(\u65?\u97?\par)"), {"Aa"}},
      {"held, punctuation (LibreOffice)", doc(R"(\u171\'ab\u8212\'97\u187\'bb\par)"), {"«—»"}},
      {"not held, \\uc1: the fallback stands for it", doc(R"(caf\u233e\par)"), {"cafe"}},
      {"not held, \\uc1 fallback \\'hh", doc(R"(\u20013\'3f\par)"), {"?"}},
      {"not held, \\uc2", doc(R"(\uc2\u20013\'cf\'f0x\par)"), {"Прx"}},
      {"not held, \\uc0 gives nothing", doc(R"(a\uc0\u233 b\par)"), {"ab"}},
      {"negative N, not held: fallback", doc(R"(\u-4064\'cf\u-4063?\par)"), {"П?"}},
      {"negative N as a surrogate pair", doc(R"(\u-10179?\u-8694?x\par)"), {"??x"}},
      {"N beyond 16 bits", doc(R"(\u99999999999999?\par)"), {"?"}},
      {"U+0098 is not held", doc(R"(\u152?\par)"), {"?"}},
      {"\\uc is scoped to its group", doc(R"({\uc2\u1055??}\u1088?x\par)"), {"Прx"}},
      {"outer \\uc0 comes back after the group", doc(R"(\uc0{\uc1\u1055?}\u1088 x\par)"), {"Прx"}},
      {"\\uc without a number is 1", doc(R"(\uc0\uc\u1055?x\par)"), {"Пx"}},
      {"fallback cut by the end of its group", doc(R"({\uc3\u1055?}xyz\par)"), {"Пxyz"}},
      {"\\u without a number is no character", doc(R"(a\u b\par)"), {"ab"}},
      {"\\u in a skipped destination", doc(R"({\*\foo \u1055?}x\par)"), {"x"}},
  };
  expectAll(cases);
}

TEST(RtfReader, ParagraphsAndLineBreaks) {
  // \par and \line end a line, while \pard does not. Raw CR and LF in the source are not text, but
  // a backslash before either one is a paragraph mark. Escaped CR and LF bytes end lines, and an
  // escaped CR LF pair counts once. Trace "a\'0d\par\'0ab\par": the CR ends "a", \par ends an
  // empty line, and the LF, which no longer follows a CR directly, ends another, giving "a", "",
  // "", "b". Text after the last \par still forms a line, while "{\rtf1}" yields no line at all.
  const Case cases[] = {
      {"\\par ends a line", doc(R"(one\par two\par)"), {"one", "two"}},
      {"text after the last \\par", doc(R"(one\par two)"), {"one", "two"}},
      {"no \\par at all", "{\\rtf1 abc}", {"abc"}},
      {"empty document", "{\\rtf1}", {}},
      {"document of one paragraph mark", "{\\rtf1\\par}", {""}},
      {"empty paragraphs", doc(R"(\par\par a\par\par)"), {"", "", "a", ""}},
      {"\\pard is no paragraph mark", doc(R"(a\pard b\par)"), {"ab"}},
      {"\\pard\\plain between paragraphs", doc(R"(a\par\pard\plain b\par)"), {"a", "b"}},
      {"\\line ends a line", doc(R"(a\line b\par)"), {"a", "b"}},
      {"\\par inside a group", doc(R"({\b a\par}b\par)"), {"a", "b"}},
      {"CR and LF in the RTF are no text", "{\\rtf1 a\r\nb\rc\nd\\par\r\n}", {"abcd"}},
      {"CR LF ends a control word", "{\\rtf1 a\\par\r\n123\\par\r\n 4\\par}", {"a", "123", " 4"}},
      {"backslash and CR LF are a paragraph mark", "{\\rtf1 a\\\r\nb\\\nc}", {"a", "b", "c"}},
      {"a CR and an LF of the text end a line",
       doc(R"(a\'0db\'0ac\u13?d\par)"),
       {"a", "b", "c", "d"}},
      {"an escaped CR LF ends a line once",
       doc(R"(a\'0d\'0ab\'0d\'0a\'0d\'0a\par)"),
       {"a", "b", "", ""}},
      {"LF after CR and \\par is another break", doc(R"(a\'0d\par\'0ab\par)"), {"a", "", "", "b"}},
      {"leading and trailing spaces are kept", doc(" \\par  a  \\par"), {" ", " a  "}},
  };
  expectAll(cases);
}

TEST(RtfReader, DestinationsWithoutTextAreSkipped) {
  // Raw binary data full of braces and backslashes after "\bin13 ".
  const std::string binary = "{\\rtf1 a{\\pict\\bin13 }}{\\par\\'cf{\\}b\\par}";
  const Case cases[] = {
      {"font table",
       "{\\rtf1{\\fonttbl{\\f0\\fnil\\fcharset204 Arial;}{\\f1 Times;}}x\\par}",
       {"x"}},
      {"font table without inner groups", "{\\rtf1{\\fonttbl\\f0\\fswiss Arial;}x\\par}", {"x"}},
      {"colour table", "{\\rtf1{\\colortbl;\\red0\\green0\\blue0;}x\\par}", {"x"}},
      {"style sheet",
       "{\\rtf1{\\stylesheet{\\s0 Normal;}{\\*\\cs10 Default;}{\\s1\\sbasedon0 Heading "
       "1;}}x\\par}",
       {"x"}},
      {"information",
       "{\\rtf1{\\info{\\title T\\'cf}{\\author A}{\\creatim\\yr2024}}x\\par}",
       {"x"}},
      {"\\* group of a known word", "{\\rtf1{\\*\\generator Riched20 10.0;}x\\par}", {"x"}},
      {"\\* group of an unknown word with nested groups",
       "{\\rtf1 a{\\*\\unknownword text {nested \\par text}\\par}b\\par}",
       {"ab"}},
      {"picture with hex data",
       "{\\rtf1 a{\\pict\\wmetafile8\\picw100\\pich100 0100090000036e\r\n0400000000}b\\par}",
       {"ab"}},
      {"picture in \\*\\shppict and \\nonshppict",
       "{\\rtf1 a{\\*\\shppict{\\pict\\pngblip 89504e47}}{\\nonshppict{\\pict 0100}}b\\par}",
       {"ab"}},
      {"\\bin with braces and backslashes in its data", binary, {"ab"}},
      {"field: instruction skipped, result kept",
       "{\\rtf1{\\field{\\*\\fldinst HYPERLINK \"x\"}{\\fldrslt link}}\\par}",
       {"link"}},
      {"header and footer", "{\\rtf1{\\header h\\par}{\\footer f\\par}x\\par}", {"x"}},
      {"list number text (\\listtext, \\pntext)",
       "{\\rtf1{\\listtext\\pard\\plain \\'95\\tab}a\\par{\\pntext 1.\\tab}b\\par}",
       {"a", "b"}},
      {"a group of an unknown word keeps its text", "{\\rtf1 a{\\xyzzy b}c\\par}", {"abc"}},
      {"\\upr: the ANSI text once, \\ud skipped", "{\\rtf1{\\upr{a}{\\*\\ud{b}}}\\par}", {"a"}},
  };
  expectAll(cases);
}

TEST(RtfReader, CharacterWordsAndEscapedSymbols) {
  // Character words map to single characters: \- gives nothing, \_ a plain hyphen and \~ U+00A0.
  // In "escapes before a word", "\\par" is an escaped backslash followed by the text "par", not a
  // paragraph mark.
  const Case cases[] = {
      {"\\tab", doc(R"(a\tab b\par)"), {"a\tb"}},
      {"\\emdash", doc(R"(a\emdash b\par)"), {"a—b"}},
      {"\\endash", doc(R"(a\endash b\par)"), {"a–b"}},
      {"\\lquote", doc(R"(a\lquote b\par)"), {"a‘b"}},
      {"\\rquote", doc(R"(a\rquote b\par)"), {"a’b"}},
      {"\\ldblquote", doc(R"(a\ldblquote b\par)"), {"a“b"}},
      {"\\rdblquote", doc(R"(a\rdblquote b\par)"), {"a”b"}},
      {"\\bullet", doc(R"(a\bullet b\par)"), {"a•b"}},
      {"\\~ no-break space", doc(R"(a\~b\par)"), {"a\u00A0b"}},
      {"\\_ no-break hyphen", doc(R"(a\_b\par)"), {"a-b"}},
      {"\\- optional hyphen", doc(R"(a\-b\par)"), {"ab"}},
      {"\\\\", doc(R"(a\\b\\\par)"), {"a\\b\\"}},
      {"\\{ and \\}", doc(R"(\{a\}\}\{\par)"), {"{a}}{"}},
      {"escapes before a word", doc(R"(\\par\{\'cf\}\par)"), {"\\par{П}"}},
      {"words back to back", doc(R"(\tab\tab\emdash\bullet\par)"), {"\t\t—•"}},
      {"raw tab in the RTF", doc("a\tb\\par"), {"a\tb"}},
  };
  expectAll(cases);
}

TEST(RtfReader, CodePagesOfDocumentAndFonts) {
  // A document in code page 1252 whose font 0 is charset 0, font 1 is charset 204 and font 2 is
  // \cpg1251, so the rows below can switch the byte meaning by font.
  const std::string westernWithCyrillicFont =
      "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}"
      "{\\f1\\fnil\\fcharset204 Arial CYR;}{\\f2\\fnil\\cpg1251 Other;}}\r\n";
  const Case cases[] = {
      {"1252: \\'e9 is not in Windows-1251", "{\\rtf1\\ansi\\ansicpg1252 caf\\'e9\\par}", {"caf?"}},
      {"1252: quotes and dashes are",
       "{\\rtf1\\ansi\\ansicpg1252 \\'93a\\'94\\'96\\'ab\\par}",
       {"“a”–«"}},
      {"1252: raw 8-bit text maps too", "{\\rtf1\\ansi\\ansicpg1252 caf\xE9\\par}", {"caf?"}},
      {"1252 with a \\fcharset204 font",
       westernWithCyrillicFont + "\\f1\\'cf\\f0\\'e9\\par}",
       {"П?"}},
      {"font scoped to its group", westernWithCyrillicFont + "{\\f1\\'cf}\\'cf\\par}", {"П?"}},
      {"font with \\cpg1251", westernWithCyrillicFont + "\\f2\\'cf\\par}", {"П"}},
      {"\\plain returns to the default font",
       westernWithCyrillicFont + "\\f1\\'cf\\plain\\'cf\\par}",
       {"П?"}},
      {"\\deff picks the Cyrillic font",
       "{\\rtf1\\ansi\\ansicpg1252\\deff1{\\fonttbl{\\f0 A;}{\\f1\\fcharset204 B;}}\\'cf\\par}",
       {"П"}},
      {"no \\ansicpg, font without a charset: Windows-1251",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fswiss MS Sans Serif;}}\\f0 \\'cf\\'f0\\'e8\\par}",
       {"При"}},
      {"no \\ansicpg, no font table: Windows-1251", "{\\rtf1\\ansi \\'cf\\'f0\\'e8\\par}", {"При"}},
      {"no \\ansicpg, \\fcharset1 (default) follows the document",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fcharset1 Arial;}}\\'cf\\par}",
       {"П"}},
      {"\\fcharset0 is Western without \\ansicpg (LibreOffice)",
       "{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\froman\\fcharset0 Liberation Serif;}}\\f0 "
       "caf\\u233\\'e9 \\u1055\\'3f\\u8212\\'97\\par}",
       {"caf? П—"}},
      {"\\fcharset0 is Western in a Windows-1251 document (Word)",
       "{\\rtf1\\ansi\\ansicpg1251\\deff1{\\fonttbl{\\f0\\fcharset0 Times;}"
       "{\\f1\\fcharset204 Times Cyr;}}\\'cf{\\f0 caf\\'e9}\\par}",
       {"Пcaf?"}},
      {"raw Windows-1251 bytes in the text", "{\\rtf1 \xCF\xF0\xE8\\par}", {"При"}},
      {"another single-byte code page (866)", "{\\rtf1\\ansi\\ansicpg866 \\'8f\\'e0\\par}", {"Пр"}},
      {"unknown code page: Windows-1251", "{\\rtf1\\ansi\\ansicpg99999 \\'cf\\par}", {"П"}},
      {"\\u does not depend on the code page", "{\\rtf1\\ansi\\ansicpg1252 \\u1055?\\par}", {"П"}},
  };
  expectAll(cases);
}

TEST(RtfReader, DamagedDocumentsGiveTheirReadableText) {
  // Built with an explicit length, because a string literal would end at its first NUL.
  const std::string nul("\0\0\0", 3);
  const Case cases[] = {
      {"extra } in the middle", "{\\rtf1 a\\par}b\\par}", {"a", "b"}},
      {"extra } after a nested group", "{\\rtf1 {\\b a}}b\\par}", {"ab"}},
      {"several extra }", "{\\rtf1 a}}}b\\par}}", {"ab"}},
      {"missing final }", "{\\rtf1 a\\par b", {"a", "b"}},
      {"missing several }", "{\\rtf1{\\b{\\i a\\par b", {"a", "b"}},
      {"white space and NUL after the end", "{\\rtf1 a\\par}\r\n" + nul + " ", {"a"}},
      {"cut in \\'c", "{\\rtf1 ab\\'c", {"ab"}},
      {"cut after \\'", "{\\rtf1 ab\\'", {"ab"}},
      {"cut in a control word", "{\\rtf1 ab\\pa", {"ab"}},
      {"cut in \\u12", "{\\rtf1 ab\\u12", {"ab"}},
      {"cut in \\u-40", "{\\rtf1 ab\\u-40", {"ab"}},
      {"cut after the sign of \\u-", "{\\rtf1 ab\\u-", {"ab"}},
      {"cut after the sign of \\par-", "{\\rtf1 ab\\par-", {"ab"}},
      {"a sign without a number is text", "{\\rtf1 ab\\u-x\\par-\\par}", {"ab-x", "-"}},
      {"cut before the fallback", "{\\rtf1 ab\\u1055 ", {"abП"}},
      {"lone backslash at the end", "{\\rtf1 ab\\", {"ab"}},
      {"damaged escape keeps the paragraph mark", "{\\rtf1 a\\'c\\par b\\'\\par}", {"a", "b"}},
      {"escape of no hex digits", "{\\rtf1 a\\'zzb\\par}", {"azzb"}},
      {"unknown control words", "{\\rtf1 a\\foo b\\bar12 c\\baz-3 d\\qux-\\par}", {"abcd-"}},
      {"very long control word", "{\\rtf1 a\\" + std::string(5000, 'x') + "42 b\\par}", {"ab"}},
      {"unknown control symbols",
       "{\\rtf1 a\\|b\\:c\\\x01"
       "d\\\xCF"
       "e\\par}",
       {"abcde"}},
      {"huge \\bin count", "{\\rtf1 a\\par{\\bin99999999999999999999 xyz}", {"a"}},
      {"negative \\bin count", "{\\rtf1 a\\bin-5 b\\par}", {"ab"}},
      {"huge \\uc: skip ends with the group",
       "{\\rtf1{\\uc99999999999999\\u1055 abc}def\\par}",
       {"Пdef"}},
      {"\\* in the middle of text", "{\\rtf1 a \\*b\\par c}", {"a b", "c"}},
      {"\\* after text of its group",
       "{\\rtf1 {abc\\*\\x d}{\\'cf\\*\\x e}{\\u1055?\\*\\x f}\\par}",
       {"abcdПeПf"}},
      {"destination word in the middle of text", "{\\rtf1 a\\par\\info b\\par}", {"a", "b"}},
      {"text before the first {", "x{\\rtf1 a\\par}", {"xa"}},
  };
  expectAll(cases);
}

TEST(RtfReader, DeepNestingNeitherOverflowsNorLosesText) {
  // 100000 levels of groups check that nesting depth costs neither the process nor the text:
  // balanced, never closed, and over-closed braces all give the shallow reading.
  const std::size_t kDepth = 100000;
  const std::string open(kDepth, '{');
  const std::string close(kDepth, '}');
  const Case cases[] = {
      {"balanced", "{\\rtf1 a" + open + "deep\\par" + close + "b\\par}", {"adeep", "b"}},
      {"never closed", "{\\rtf1 a" + open + "deep\\par", {"adeep"}},
      {"closed too often", "{\\rtf1 a\\par" + close + "b\\par}", {"a", "b"}},
      {"nested skipped destinations",
       [&] {
         // Each level opens a \* group, so "hidden" lies 100000 skipped destinations deep and must
         // vanish, while the "b" after all the closing braces is outer text again.
         std::string rtf = "{\\rtf1 a";
         for (std::size_t i = 0; i < kDepth; ++i) rtf += "{\\*\\x ";
         return rtf + "hidden" + close + "b\\par}";
       }(),
       {"ab"}},
  };
  expectAll(cases);
}

// Whatever the input, no line holds a CR or LF, and the reader never makes
// more characters than the input has bytes.
void expectSane(const std::string& rtf, const std::vector<std::string>& lines,
                const std::string& name) {
  // The bound counts each line's bytes plus one per line for the break that ended it. The +1
  // allows the last line to end without a break, so output can never outgrow the input by more
  // than one.
  std::size_t total = 0;
  for (const std::string& line : lines) {
    // find_first_of gives npos only when the line holds neither CR nor LF.
    EXPECT_EQ(line.find_first_of("\r\n"), std::string::npos) << name;
    total += line.size();
  }
  EXPECT_LE(total + lines.size(), rtf.size() + 1) << name;
}

// Documents of three real writers' styles cut at every length: the lines are
// those of the whole document, the last one possibly cut short, and nothing
// else.
TEST(RtfReader, DocumentCutAtEveryLengthGivesAPrefixOfItsLines) {
  const Case cases[] = {
      {"rich-edit control",
       doc(R"(\'cf\'f0\'e8\'e2\'e5\'f2, \'ea\'e0\'ea \'e4\'e5\'eb\'e0?\par\tab \'a8\'eb\'ea\'e0 \'97 \'ab\'f5\'bb\par\par Latin 123\par)"),
       {"Привет, как дела?", "\tЁлка — «х»", "", "Latin 123"}},
      {"LibreOffice",
       "{\\rtf1\\ansi\\deff3{\\fonttbl{\\f3\\froman\\fprq2\\fcharset0 Liberation "
       "Serif{\\*\\falt Times New Roman};}}{\\*\\generator LibreOffice/7.4}\\pard\\plain "
       "{\\loch\r\n\\u1055\\'3f\\u1088\\'3f\\u1080\\'3f \\u8212\\'97 "
       "\\u171\\'ab\\u1105\\'3f\\u187\\'bb}\r\n\\par \\pard\\plain {\\loch\r\n\\tab x}\r\n\\par }",
       {"При — «ё»", "\tx"}},
      {"AbiWord, C locale",
       "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\r\n{\\fonttbl\r\n{\\f0\\fnil\\fcharset0 "
       "Serif;}}\r\n\\pard\\plain{\\f0{\\*\\listtag0}\\uc0\\u1055 \\uc0\\u1088  \\uc1\\u8212\\'97 "
       "\\'ab\\uc0\\u1105 \\'bb}{\\f0{\\*\\listtag0}\\par}\r\n\\pard\\plain{\\f0\\par}}",
       {"Пр — «ё»", ""}},
  };
  for (const Case& c : cases) {
    const std::vector<std::string> whole = utf8Lines(c.rtf);
    // The whole document must read correctly first; otherwise every prefix comparison below would
    // be measured against wrong lines. ASSERT stops at the first failure, sparing thousands of
    // repeated messages.
    ASSERT_EQ(whole, c.lines) << c.name;
    // Length 0 is included, so the reader is also given empty input.
    for (std::size_t length = 0; length <= c.rtf.size(); ++length) {
      const std::string name = std::string(c.name) + " cut to " + std::to_string(length);
      const std::vector<std::string> cut = utf8Lines(std::string_view(c.rtf).substr(0, length));
      // A cut can lose lines, never add them.
      ASSERT_LE(cut.size(), whole.size()) << name;
      // Every line but the last of a cut must match in full; only the last may fall inside its
      // line.
      for (std::size_t i = 0; i + 1 < cut.size(); ++i) ASSERT_EQ(cut[i], whole[i]) << name;
      if (!cut.empty()) {
        ASSERT_TRUE(whole[cut.size() - 1].starts_with(cut.back()))
            << name << ": \"" << cut.back() << "\"";
      }
    }
  }
}

TEST(RtfReader, RandomGarbageNeverBreaksTheReader) {
  // Pieces that make RTF structure, mixed with arbitrary bytes.
  const std::vector<std::string> pieces = {
      "{",         "}",      "\\",     "\\'",       "\\'c",   "\\'cf",
      "\\u",       "\\u-",   "\\uc",   "\\bin",     "\\par",  "\\line",
      "\\*",       "\\*\\x", "\\pict", "\\fonttbl", "\\f",    "\\fcharset204",
      "\\ansicpg", "1252",   "-",      "0",         "7",      "99999999999999999999",
      " ",         "\r\n",   "?",      "text",      "\\\\",   "\\{",
      "\\}",       "\\tab",  "\\~",    "\\plain",   "\\deff", "\\info",
      "\\upr",
  };
  // A fixed seed, so a failing round repeats identically on every run.
  std::mt19937 random(20240611);
  for (int round = 0; round < 3000; ++round) {
    const std::string name = "round " + std::to_string(round);
    // Each round opens with "Hello\par", so whatever garbage follows, the first line is already
    // complete and must come back as "Hello".
    std::string rtf = "{\\rtf1 Hello\\par ";
    std::uniform_int_distribution<int> count(0, 80);
    for (int i = count(random); i > 0; --i) {
      // About one addition in four is an arbitrary byte; the rest are structural pieces.
      if (random() % 4 == 0) {
        rtf.push_back(static_cast<char>(random() % 256));
      } else {
        rtf += pieces[random() % pieces.size()];
      }
    }
    const std::vector<std::string> lines = readRtfLines(rtf);
    ASSERT_FALSE(lines.empty()) << name;
    EXPECT_EQ(lines.front(), "Hello") << name;
    expectSane(rtf, lines, name);
  }
  // Pure random bytes after a bare opening: no line is predictable, so only the sanity bounds are
  // checked.
  for (int round = 0; round < 1000; ++round) {
    // Lengths from 0 to 1999 bytes.
    std::string bytes(static_cast<std::size_t>(random() % 2000), '\0');
    for (char& b : bytes) b = static_cast<char>(random() % 256);
    const std::string rtf = "{\\rtf1 " + bytes;
    expectSane(rtf, readRtfLines(rtf), "random bytes " + std::to_string(round));
  }
}

}  // namespace
}  // namespace sobesednik
