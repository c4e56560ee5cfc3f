/*
 * Finds an RTF control word's kind by its name. A constant list of entries is kept in name order,
 * and a hash table of 256 slots is built over it while compiling. The lookup hashes the name and
 * probes forward until it meets the name or a free slot. A new word goes into the list in name
 * order; the static_asserts reject disorder, duplicates, or a list that fills half the slots.
 */
#include "rtf_control_words.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>

namespace sobesednik {
namespace {

// A name and what the reader does with it; entries of kind kCharacter also carry their
// Windows-1251 byte.
struct Entry {
  std::string_view name;
  RtfControlWord word;
};

using K = RtfWordKind;

// In the order of their names. The destinations to skip
// are those whose content is no document text: tables, information,
// annotations, headers and footers, pictures and objects, field instructions.
constexpr Entry kWords[] = {
    {"annotation", {K::kSkipDestination}},
    {"ansicpg", {K::kAnsiCodePage}},
    {"atnauthor", {K::kSkipDestination}},
    {"atndate", {K::kSkipDestination}},
    {"atnid", {K::kSkipDestination}},
    {"atnref", {K::kSkipDestination}},
    {"author", {K::kSkipDestination}},
    {"bin", {K::kBinary}},
    {"bullet", {K::kCharacter, 0x95}},
    {"category", {K::kSkipDestination}},
    {"colorschememapping", {K::kSkipDestination}},
    {"colortbl", {K::kSkipDestination}},
    {"comment", {K::kSkipDestination}},
    {"company", {K::kSkipDestination}},
    {"cpg", {K::kFontCodePage}},
    {"datastore", {K::kSkipDestination}},
    {"defchp", {K::kSkipDestination}},
    {"deff", {K::kDefaultFont}},
    {"defpap", {K::kSkipDestination}},
    {"doccomm", {K::kSkipDestination}},
    {"docvar", {K::kSkipDestination}},
    {"emdash", {K::kCharacter, 0x97}},
    {"endash", {K::kCharacter, 0x96}},
    {"f", {K::kFont}},
    {"fcharset", {K::kFontCharset}},
    {"filetbl", {K::kSkipDestination}},
    {"fldinst", {K::kSkipDestination}},
    {"fonttbl", {K::kFontTable}},
    {"footer", {K::kSkipDestination}},
    {"footerf", {K::kSkipDestination}},
    {"footerl", {K::kSkipDestination}},
    {"footerr", {K::kSkipDestination}},
    {"footnote", {K::kSkipDestination}},
    {"generator", {K::kSkipDestination}},
    {"header", {K::kSkipDestination}},
    {"headerf", {K::kSkipDestination}},
    {"headerl", {K::kSkipDestination}},
    {"headerr", {K::kSkipDestination}},
    {"hlinkbase", {K::kSkipDestination}},
    {"info", {K::kSkipDestination}},
    {"keywords", {K::kSkipDestination}},
    {"latentstyles", {K::kSkipDestination}},
    {"ldblquote", {K::kCharacter, 0x93}},
    {"line", {K::kParagraph}},
    {"listoverridetable", {K::kSkipDestination}},
    {"listtable", {K::kSkipDestination}},
    {"listtext", {K::kSkipDestination}},
    {"lquote", {K::kCharacter, 0x91}},
    {"manager", {K::kSkipDestination}},
    {"nonshppict", {K::kSkipDestination}},
    {"objdata", {K::kSkipDestination}},
    {"object", {K::kSkipDestination}},
    {"operator", {K::kSkipDestination}},
    {"par", {K::kParagraph}},
    {"pgdsctbl", {K::kSkipDestination}},
    {"pict", {K::kSkipDestination}},
    {"plain", {K::kPlain}},
    {"pn", {K::kSkipDestination}},
    {"pntext", {K::kSkipDestination}},
    {"pntxta", {K::kSkipDestination}},
    {"pntxtb", {K::kSkipDestination}},
    {"private", {K::kSkipDestination}},
    {"protusertbl", {K::kSkipDestination}},
    {"rdblquote", {K::kCharacter, 0x94}},
    {"revtbl", {K::kSkipDestination}},
    {"rquote", {K::kCharacter, 0x92}},
    {"rsidtbl", {K::kSkipDestination}},
    {"rxe", {K::kSkipDestination}},
    {"shp", {K::kSkipDestination}},
    {"stylesheet", {K::kSkipDestination}},
    {"subject", {K::kSkipDestination}},
    {"tab", {K::kCharacter, 0x09}},
    {"tc", {K::kSkipDestination}},
    {"template", {K::kSkipDestination}},
    {"themedata", {K::kSkipDestination}},
    {"title", {K::kSkipDestination}},
    {"txe", {K::kSkipDestination}},
    {"u", {K::kUnicode}},
    {"uc", {K::kUnicodeSkip}},
    {"userprops", {K::kSkipDestination}},
    {"wgrffmtfilter", {K::kSkipDestination}},
    {"xe", {K::kSkipDestination}},
    {"xmlnstbl", {K::kSkipDestination}},
};

constexpr bool byName(const Entry& a, const Entry& b) {
  return a.name < b.name;
}
// Both checks run while compiling. A duplicate name could never be found through its second entry,
// because the probe stops at the first match.
static_assert(std::is_sorted(std::begin(kWords), std::end(kWords), byName));
static_assert(std::adjacent_find(std::begin(kWords), std::end(kWords),
                                 [](const Entry& a, const Entry& b) { return a.name == b.name; }) ==
              std::end(kWords));

// The lookup: the words hashed into a table of kSlots places, made while
// compiling, with linear probing; a place holds the number of its word plus
// one, 0 when free. Each word is met at its first place or a few after.
constexpr std::size_t kSlots = 256;
// A table kept under half full always has free slots, so every probe loop ends and chains stay
// short. The limit also keeps word number plus one within a std::uint8_t.
static_assert(std::size(kWords) < kSlots / 2);

// 32-bit FNV-1a (offset basis 2166136261, prime 16777619), reduced modulo 256, i.e. to its low
// byte.
constexpr std::size_t slotOf(std::string_view name) {
  std::uint32_t hash = 2166136261u;
  for (char c : name) hash = (hash ^ static_cast<unsigned char>(c)) * 16777619u;
  return hash % kSlots;
}

// Each word takes its hash slot or the next free one after it, wrapping from 255 to 0. Storing the
// word's index plus one leaves 0 to mark a free slot.
constexpr std::array<std::uint8_t, kSlots> kPlaces = [] {
  std::array<std::uint8_t, kSlots> places{};
  for (std::size_t word = 0; word < std::size(kWords); ++word) {
    std::size_t i = slotOf(kWords[word].name);
    while (places[i] != 0) i = (i + 1) % kSlots;
    places[i] = static_cast<std::uint8_t>(word + 1);
  }
  return places;
}();

}  // namespace

// Stopping at a free slot is sound because no word is ever removed: every word lies before the
// first free slot of its chain. A name not in the list, the empty name included, reaches a free
// slot and gives nullopt.
std::optional<RtfControlWord> findRtfControlWord(std::string_view name) {
  for (std::size_t i = slotOf(name); kPlaces[i] != 0; i = (i + 1) % kSlots) {
    const Entry& entry = kWords[kPlaces[i] - 1];
    // The names must be compared, since different names can share a slot or a chain.
    if (entry.name == name) return entry.word;
  }
  return std::nullopt;
}

}  // namespace sobesednik
