// The story reader: a stage's enemy timetable, comma-separated, read byte by byte into gStory,
// with a loading picture after every row. Numbers are converted here by hand so that the result
// never depends on the C locale.
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdlib>

#include "game.h"
#include "kit.h"

namespace {

constexpr int kFieldBytes = 64;
constexpr int kStoryColumns = 15;
constexpr int kEndOfFile = -1;

bool IsBlank(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// Reads up to and including the next line feed; false when the file ended first.
bool SkipLine(int file) {
  for (;;) {
    int b = ReadFileByte(file);
    if (b == kEndOfFile) return false;
    if (b == '\n') return true;
  }
}

void StoreField(StoryRow& row, int column, const char* text) {
  switch (column) {
    case 0: row.time = ParseInteger(text); break;
    case 1: row.hp = ParseInteger(text); break;
    case 2: row.kind = ParseInteger(text); break;
    case 3: row.x = ParseDecimal(text); break;
    case 4: row.y = ParseDecimal(text); break;
    case 5: row.vx = ParseInteger(text); break;
    case 6: row.vy = ParseInteger(text); break;
    case 8: row.imageKind = ParseInteger(text); break;
    case 9: row.size = ParseInteger(text); break;
    case 10: row.lifetime = ParseInteger(text); break;
    case 11: row.angle = ParseInteger(text); break;
    case 12: row.param1 = ParseInteger(text); break;
    default: break;  // columns 7, 13 and 14 are read over
  }
}

void ShowLoadingPicture() {
  ClearTarget();
  DrawImage(0, 0, gStageNumber == 7 ? gLoadingImageAlt : gLoadingImage, 1);
  PresentFrame();
}

}  // namespace

void LoadStoryFile(const char* path) {
  // The last loading frame has long been replaced on screen, so the earlier pictures can go.
  ReleaseImage(gLoadingImage);
  ReleaseImage(gLoadingImageAlt);
  gLoadingImage = LoadImageFile("DATA\\load.png", 0);
  gLoadingImageAlt = LoadImageFile("DATA\\clearTOP.png", 0);

  const int file = OpenReadFile(path, 0);
  if (file == 0) {
    PrintToScreenLog("velkorand: read error: cannot open the story file %s (%s)\n", path, LastFileError());
    std::exit(-1);
  }

  // Two header lines, contents free.
  if (!SkipLine(file) || !SkipLine(file)) {
    CloseReadFile(file);
    return;
  }

  int row = 0;
  int column = 0;
  char field[kFieldBytes + 1];
  int length = 0;
  for (;;) {
    const int b = ReadFileByte(file);
    if (b == kEndOfFile) break;  // an unfinished field is dropped
    if (b == '/') {
      // A comment throws away the field so far; the same field is read again from the next line.
      length = 0;
      if (!SkipLine(file)) break;
      continue;
    }
    if (b != ',' && b != '\n') {
      field[length++] = static_cast<char>(b);
      if (length < kFieldBytes) continue;
    }
    field[length] = '\0';
    length = 0;
    StoreField(gStory[row], column, field);
    if (++column == kStoryColumns) {
      column = 0;
      ShowLoadingPicture();
      // The table is full: the rest of the file has nowhere to go.
      if (++row == kStoryRows) break;
    }
  }
  CloseReadFile(file);
}

// atol: leading white space, an optional sign, decimal digits; the rest is ignored. Values
// beyond the int range saturate instead of wrapping.
int ParseInteger(const char* text) {
  const char* p = text;
  while (IsBlank(*p)) p++;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');
  long long value = 0;
  const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
  for (; IsDigit(*p); p++) {
    value = value * 10 + (*p - '0');
    if (value > limit) {
      value = limit;
      while (IsDigit(*p)) p++;
      break;
    }
  }
  return static_cast<int>(negative ? -value : value);
}

// atof for plain decimal text: leading white space, an optional sign, digits with an optional
// point and fraction, an optional exponent; the rest is ignored, no digits give 0. The point is
// always '.', whatever the locale. Overflow gives an infinity and underflow 0, as atof does.
double ParseDecimal(const char* text) {
  const char* p = text;
  while (IsBlank(*p)) p++;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = (*p++ == '-');

  const char* start = p;
  int digits = 0;
  int leadingZeros = 0;     // zeros before the first significant digit
  int integerDigits = 0;    // digits before the point
  bool significant = false;
  for (; IsDigit(*p); p++, digits++, integerDigits++) {
    if (*p != '0') significant = true;
    if (!significant) leadingZeros++;
  }
  if (*p == '.') {
    p++;
    for (; IsDigit(*p); p++, digits++) {
      if (*p != '0') significant = true;
      if (!significant) leadingZeros++;
    }
  }
  if (digits == 0) return 0.0;
  const char* end = p;

  // The exponent counts only when at least one digit follows the 'e'.
  long long exponent = 0;
  if (*p == 'e' || *p == 'E') {
    const char* q = p + 1;
    bool expNegative = false;
    if (*q == '+' || *q == '-') expNegative = (*q++ == '-');
    if (IsDigit(*q)) {
      for (; IsDigit(*q); q++)
        if (exponent < 1000000000) exponent = exponent * 10 + (*q - '0');
      if (expNegative) exponent = -exponent;
      end = q;
    }
  }
  if (!significant) return negative ? -0.0 : 0.0;

  double value = 0.0;
  const auto result = std::from_chars(start, end, value, std::chars_format::general);
  if (result.ec == std::errc::result_out_of_range) {
    // Decimal position of the first significant digit decides between too large and too small.
    const long long magnitude = exponent + integerDigits - leadingZeros;
    value = magnitude > 0 ? HUGE_VAL : 0.0;
  }
  return negative ? -value : value;
}
