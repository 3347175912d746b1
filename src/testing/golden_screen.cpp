// Whole screens against the hand-written screen files.
#include "testing/golden_screen.h"

#include "platform/cp437.h"
#include "platform/screen/colors.h"
#include "testing/temp_dir.h"

#include <fstream>
#include <sstream>
#include <vector>

namespace sl::testing {
namespace {

using platform::CellScreen;
namespace color = platform::color;

// The color of a cell as one key, so that a row of keys stands under its row of characters.
struct ColorKey {
  char key;
  platform::Attr attr;
};

// keyOf takes the first entry that matches, so no two entries may share an attribute; t and T
// differ in the blink flag alone.
constexpr ColorKey kColorKeys[] = {
    {'.', platform::Attr::make(color::kCyan, color::kBlack)},  // textColor, and a cleared screen
    {'t', platform::Attr::make(color::kLightGreen, color::kBlack)},
    {'f', platform::Attr::make(color::kLightRed, color::kBlack)},
    {'h', platform::Attr::make(color::kBrightWhite, color::kBlack)},
    {'w', platform::Attr::make(color::kWhite, color::kBlack)},
    {'T', platform::Attr::make(color::kLightGreen, color::kBlack, true)},
    {'H', platform::Attr::make(color::kBrightWhite, color::kBlack, true)},
    {'m', platform::Attr::make(color::kBrightWhite, color::kRed)},  // a message on frameColor
    {'r', platform::Attr::make(color::kLightRed, color::kRed)},
};

// Written out by hand beside the table: a key added to kColorKeys needs its words here too, or a
// failing test prints a legend without it.
constexpr std::string_view kLegend =
    "color keys: . textColor, t titleColor, f frameColor, h highlightColor, w white (7), T and H blinking "
    "titleColor and highlightColor, m highlightColor on red, r frameColor on red (all others on black)";

char keyOf(platform::Attr attr) {
  for (const ColorKey& k : kColorKeys)
    if (k.attr == attr) return k.key;
  // Stands for any attribute missing from the table; matchesScreenFile looks for this key to print
  // the raw colors.
  return '?';
}

// One screen as 25 rows of 80 characters (each UTF-8) and 25 rows of 80 color keys.
struct Rows {
  // One string per cell, not one per row, because a CP437 character takes one to three bytes in
  // UTF-8; this way an index is a column.
  std::vector<std::vector<std::string>> text;
  std::vector<std::string> colors;
};

Rows rowsOf(const CellScreen& s) {
  Rows rows;
  // The screen counts rows and columns from 1 and the vectors from 0, so screen row 1 lands in
  // text[0] and colors[0].
  for (int r = 1; r <= CellScreen::kRows; ++r) {
    std::vector<std::string> text;
    std::string colors;
    for (int c = 1; c <= CellScreen::kCols; ++c) {
      text.push_back(platform::utf8Encode(platform::cp437ToUnicode(s.at(r, c).ch)));
      colors += keyOf(s.at(r, c).attr);
    }
    rows.text.push_back(std::move(text));
    rows.colors.push_back(std::move(colors));
  }
  return rows;
}

// The characters of a UTF-8 row, one string each; empty with `problem` set when a byte of it is
// no UTF-8 character.
std::vector<std::string> characters(std::string_view row, std::string& problem) {
  std::vector<std::string> out;
  for (std::size_t i = 0; i < row.size();) {
    const platform::Utf8Char c = platform::utf8Decode(row, i);
    if (!c.ch) {
      // `i` counts from 0 inside the frame: one is added for the leading '|' and one to count from
      // 1, so a bad first byte is reported as byte 2.
      problem = "no UTF-8 character at byte " + std::to_string(i + 2) + " of the line";
      return {};
    }
    out.emplace_back(row.substr(i, c.byteCount));
    i += c.byteCount;
  }
  return out;
}

std::string joined(const std::vector<std::string>& cells) {
  std::string out;
  for (const auto& c : cells) out += c;
  return out;
}

// Reads a screen file: comment lines (#) and empty lines aside, 25 framed rows of text, then 25
// framed rows of color keys. An empty result with `problem` set when the file is not one.
Rows readScreenFile(const std::string& path, std::string& problem) {
  std::ifstream in(path);
  if (!in) {
    problem = "cannot read " + path;
    return {};
  }
  Rows rows;
  std::string line;
  int number = 0;
  while (std::getline(in, line)) {
    // Counts skipped lines as well, so the number in a message is the line's place in the file.
    ++number;
    if (line.empty() || line[0] == '#') continue;
    // The length test refuses a lone '|', which is its own front and back, and keeps the size() -
    // 2 below from wrapping round.
    if (line.size() < 2 || line.front() != '|' || line.back() != '|') {
      problem = path + ":" + std::to_string(number) + ": a row must stand between two '|'";
      return {};
    }
    const std::string inside = line.substr(1, line.size() - 2);
    // Position alone tells the two kinds of row apart: the first 25 framed rows are text and each
    // later one is color keys.
    if (rows.text.size() < CellScreen::kRows) {
      std::string broken;
      rows.text.push_back(characters(inside, broken));
      if (!broken.empty()) {
        problem = path + ":" + std::to_string(number) + ": " + broken;
        return {};
      }
      // Counts characters, not bytes: 80 box-drawing characters of three bytes each fill 240 bytes
      // and still make a full row.
      if (rows.text.back().size() != CellScreen::kCols) {
        problem = path + ":" + std::to_string(number) + ": a text row of " + std::to_string(rows.text.back().size()) +
                  " characters, not 80";
        return {};
      }
    } else {
      rows.colors.push_back(inside);
      // Keys are single ASCII bytes, so here the byte count is the column count.
      if (inside.size() != CellScreen::kCols) {
        problem =
            path + ":" + std::to_string(number) + ": a color row of " + std::to_string(inside.size()) + " keys, not 80";
        return {};
      }
    }
  }
  // Color rows start only after 25 text rows, so this one test also catches too few text rows. A
  // file of 24 framed rows has no colors and is reported as 24 rows; one with a color row too many
  // as 51.
  if (rows.colors.size() != CellScreen::kRows) {
    problem =
        path + ": " + std::to_string(rows.text.size() + rows.colors.size()) + " rows, not 25 of text and 25 of colors";
    return {};
  }
  return rows;
}

}  // namespace

::testing::AssertionResult matchesScreenFile(const CellScreen& s, std::string_view name) {
  const std::string file = "tests/golden/screens/" + std::string(name) + ".screen";
  std::string problem;
  const Rows expected = readScreenFile(sourceDir() + "/" + file, problem);
  // Past this point `expected` has 25 rows of 80 cells in both halves, which the loops below index
  // without checking.
  if (!problem.empty()) return ::testing::AssertionFailure() << problem;
  const Rows actual = rowsOf(s);

  std::ostringstream diff;
  int rowsDiffering = 0;
  for (int r = 0; r < CellScreen::kRows; ++r) {
    std::string marks(CellScreen::kCols, ' ');
    // Columns are kept from 1 so that 0 can mean no difference yet. Differences at c = 4 and c = 9
    // give "columns 5 to 10", with carets under those two only.
    int first = 0, last = 0;
    for (int c = 0; c < CellScreen::kCols; ++c) {
      const std::size_t i = static_cast<std::size_t>(c);
      if (expected.text[r][i] != actual.text[r][i] || expected.colors[r][i] != actual.colors[r][i]) {
        marks[i] = '^';
        if (first == 0) first = c + 1;
        last = c + 1;
      }
    }
    if (first == 0) continue;
    ++rowsDiffering;
    // Each label up to its '|' is 20 characters wide, the same as the blanks before the marks, so
    // a caret stands right under its column.
    diff << "row " << r + 1 << ", columns " << first << " to " << last << ":\n"
         << "  text    expected |" << joined(expected.text[r]) << "|\n"
         << "          actual   |" << joined(actual.text[r]) << "|\n"
         << "  colors  expected |" << expected.colors[r] << "|\n"
         << "          actual   |" << actual.colors[r] << "|\n"
         << "                    " << marks << "\n";
    // '?' does not say which color was drawn, so a differing row is searched from end to end for
    // attributes without a key, and their numbers are printed.
    for (int c = 1; c <= CellScreen::kCols; ++c) {
      const platform::Attr attr = s.at(r + 1, c).attr;
      if (keyOf(attr) == '?')
        diff << "  column " << c << " has fg " << attr.foreground() << " bg " << attr.background()
             << (attr.blink() ? " blinking" : "") << ", which no key stands for\n";
    }
  }
  if (rowsDiffering == 0) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "the screen differs from " << file << " in " << rowsDiffering
                                       << (rowsDiffering == 1 ? " row" : " rows") << " (" << kLegend << "):\n"
                                       << diff.str();
}

}  // namespace sl::testing
