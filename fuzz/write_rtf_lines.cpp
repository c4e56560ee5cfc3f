// write_rtf_lines: reads a Base file's content (plain text or RTF) on standard
// input and writes its lines on standard output as a save would write them.
// scripts/make-fuzz-corpus makes the seeds of our own saved files with it.
#include <cstdio>
#include <iostream>
#include <iterator>
#include <string>

#include "base_file.h"
#include "rtf_writer.h"

int main() {
  std::ios::sync_with_stdio(false);
  const std::string content(std::istreambuf_iterator<char>(std::cin), {});
  const std::string rtf = sobesednik::writeRtfLines(sobesednik::decodeBaseFile(content));
  std::cout.write(rtf.data(), static_cast<std::streamsize>(rtf.size()));
  return std::cout.flush() ? 0 : 1;
}
