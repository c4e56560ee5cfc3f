// Realistic Russian phrase-base content for benchmarks, as Windows-1251 bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace sobesednik::bench {

// `count` key lines in the form of Words.Dat ("KEY^Reply one.;Reply two?;"),
// preceded by a header line; the same `seed` gives the same lines. Keys are
// distinct, one to three words in capitals; each line has one to four replies
// of three to nine words.
std::vector<std::string> makeWordsLines(std::size_t count, std::uint32_t seed = 1);

// `count` phrases as a user types them, for W1.Dat and W2.Dat.
std::vector<std::string> makePhraseLines(std::size_t count, std::uint32_t seed = 2);

// `count` lines of a varied text as people write it, from a vocabulary of
// everyday words of which few are keys of the starter base, so that most
// lines are new to it and reach the memory and learning stages.
std::vector<std::string> makeTextLines(std::size_t count, std::uint32_t seed = 5);

}  // namespace sobesednik::bench
