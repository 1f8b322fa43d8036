/*
 * Writes enemy timetables as text and reads such text back into rows. A Timetable builds its text
 * as it goes: the constructor fixes a two-line header, Note and Add append comment lines and
 * fifteen-field rows to the body, and Text joins the two. ReadStoryText takes any text, skips past
 * the first two line feeds, then splits the rest into fields and groups every fifteen fields into
 * a row.
 */
#include "story.h"

#include <cstdio>
#include <cstdlib>
#include <cmath>
#include <utility>

namespace levels {

namespace {

// Whole values print with no point (256.0 gives "256"); others print with two places and then lose
// trailing zeros, so 12.5 becomes "12.50" and then "12.5".
std::string Decimal(double v) {
  if (v == std::floor(v)) return std::to_string(static_cast<long>(v));
  char buf[32];
  std::snprintf(buf, sizeof buf, "%.2f", v);
  std::string s = buf;
  while (s.back() == '0') s.pop_back();
  return s;
}

}  // namespace

// ReadStoryText skips exactly two line feeds, so title and subtitle must each stay on one line.
Timetable::Timetable(std::string title, std::string subtitle)
    : header_(std::move(title) + "\n" + std::move(subtitle) + "\n") {}

void Timetable::Note(const std::string& text) { body_ += "// " + text + "\n"; }

void Timetable::Add(const StoryLine& r) {
  rows_.push_back(r);
  const std::string fields[15] = {std::to_string(r.time),
                                  std::to_string(r.hp),
                                  std::to_string(r.kind),
                                  Decimal(r.x),
                                  Decimal(r.y),
                                  std::to_string(r.vx),
                                  std::to_string(r.vy),
                                  "0",
                                  std::to_string(r.imageKind),
                                  std::to_string(r.size),
                                  std::to_string(r.lifetime),
                                  std::to_string(r.angle),
                                  std::to_string(r.param1),
                                  "0",
                                  "0"};
  for (int i = 0; i < 15; ++i) {
    body_ += fields[i];
    body_ += i < 14 ? ',' : '\n';
  }
}

std::string Timetable::Text() const { return header_ + body_; }

ReadStory ReadStoryText(const std::string& text) {
  ReadStory out;
  size_t pos = 0;
  const size_t end = text.size();
  // Text that ends before the second line feed leaves headerComplete false and no rows.
  for (int feeds = 0; feeds < 2; ++pos) {
    if (pos >= end) return out;
    if (text[pos] == '\n') ++feeds;
  }
  out.headerComplete = true;

  ReadRow row;
  int column = 0;
  std::string field;
  while (true) {
    if (pos >= end) break;  // a field that nothing ended is dropped
    const char b = text[pos++];
    // A slash starts a comment to the end of its line, such as a Note line; a field in progress is
    // thrown away, but the column count stands.
    if (b == '/') {
      while (pos < end && text[pos] != '\n') ++pos;
      if (pos >= end) break;
      ++pos;
      field.clear();
      continue;
    }
    // A comma and a line feed both end a field, so rows are counted in fields, not lines; a field
    // that reaches 64 bytes is stored as it is, and the next byte starts a new field.
    const bool ended = b == ',' || b == '\n';
    if (!ended) field += b;
    if (!ended && field.size() < 64) continue;
    row.column[column] = std::atol(field.c_str());
    if (column == 3) row.x = std::atof(field.c_str());
    if (column == 4) row.y = std::atof(field.c_str());
    field.clear();
    if (++column == 15) {
      out.rows.push_back(row);
      row = ReadRow{};
      column = 0;
    }
  }
  out.danglingFields = column;
  return out;
}

}  // namespace levels
