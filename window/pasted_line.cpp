#include "pasted_line.h"

namespace sobesednik {

namespace {

bool isLineBreak(QChar c) {
  switch (c.unicode()) {
    case u'\n':
    case u'\v':
    case u'\f':
    case u'\r':
    case 0x0085:
    case 0x2028:
    case 0x2029:
      return true;
    default:
      return false;
  }
}

bool isBlank(QChar c) {
  return c == u' ' || c == u'\t';
}

}  // namespace

QString pastedLine(const QString& pasted) {
  qsizetype begin = 0;
  qsizetype end = pasted.size();
  while (begin < end && isLineBreak(pasted[begin])) ++begin;
  while (end > begin && isLineBreak(pasted[end - 1])) --end;

  QString line;
  line.reserve(end - begin);
  for (qsizetype i = begin; i < end;) {
    if (!isLineBreak(pasted[i]) && !isBlank(pasted[i])) {
      line.append(pasted[i++]);
      continue;
    }
    // A run of blanks and line breaks: kept as it is when it holds no line
    // break, one space when it does.
    qsizetype runEnd = i;
    bool breaks = false;
    while (runEnd < end && (isLineBreak(pasted[runEnd]) || isBlank(pasted[runEnd]))) {
      breaks = breaks || isLineBreak(pasted[runEnd]);
      ++runEnd;
    }
    if (breaks)
      line.append(u' ');
    else
      line.append(QStringView(pasted).sliced(i, runEnd - i));
    i = runEnd;
  }
  return line;
}

}  // namespace sobesednik
