// The line printer's head moving over the paper.
#include "print_helpers/printed_pages.h"

#include <cstddef>

namespace sl::printing {
namespace {

constexpr char kCarriageReturn = '\r';
constexpr char kLineFeed = '\n';
constexpr char kFormFeed = '\f';

// Grows the page only as far as the struck cell, padding with spaces; a later character in the
// same cell replaces the earlier one.
void strike(PrintedPage& page, std::size_t line, std::size_t column, char c) {
  if (page.lines.size() <= line) page.lines.resize(line + 1);
  std::string& text = page.lines[line];
  if (text.size() <= column) text.resize(column + 1, ' ');
  text[column] = c;
}

}  // namespace

std::vector<PrintedPage> printedPages(std::string_view stream) {
  std::vector<PrintedPage> pages;
  PrintedPage page;
  bool struck = false;
  std::size_t line = 0;
  std::size_t column = 0;
  for (const char c : stream) {
    switch (c) {
      case kCarriageReturn:
        column = 0;
        break;
      // The column is kept: "ab\ncd" puts "cd" at column 2 of the next line.
      case kLineFeed:
        ++line;
        break;
      // Ends a page even when nothing was struck on it.
      case kFormFeed:
        pages.push_back(std::move(page));
        page = {};
        struck = false;
        line = 0;
        break;
      // Moves without erasing, so "AB\r C" leaves "AC".
      case ' ':
        ++column;
        break;
      default:
        strike(page, line, column, c);
        struck = true;
        ++column;
        break;
    }
  }
  // Blanks or line feeds after the last form feed add no page.
  if (struck) pages.push_back(std::move(page));
  return pages;
}

}  // namespace sl::printing
