// The line printer's paper: where each character of a stream lands.
#include "print_helpers/printed_pages.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace sl::printing {
namespace {

using Lines = std::vector<std::string>;

TEST(PrintedPages, EachCharacterLandsWhereTheHeadStands) {
  struct Case {
    const char* what;
    std::string stream;
    std::vector<Lines> pages;
  };
  const Case cases[] = {
      {"lines end with CR LF", "ab\r\n  c\r\n", {{"ab", "  c"}}},
      // A worksheet's shape: page 1 starts with one line end, page 2 with two (the one after
      // page 1's form feed and its heading's own); the line end after the last form feed
      // leaves a clean sheet, which is no page.
      {"two pages, as a worksheet",
       "\r\n   Title 1\r\nfoot.\f\r\n\r\n   Title 2\r\n\f\r\n",
       {{"", "   Title 1", "foot."}, {"", "", "   Title 2"}}},
      {"a carriage return alone strikes over", "abc\rX", {{"Xbc"}}},
      {"a blank strikes nothing", "abc\r d", {{"adc"}}},
      {"a form feed ejects even a clean sheet", "\f\f", {{}, {}}},
      {"the last sheet counts once something is on it", "a\fb", {{"a"}, {" b"}}},
      {"nothing printed, no page", "\r\n\r\n", {}},
      {"code page 437 bytes as they are", "\xC4\xB3\x9A", {{"\xC4\xB3\x9A"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<PrintedPage> pages = printedPages(c.stream);
    ASSERT_EQ(pages.size(), c.pages.size());
    for (std::size_t i = 0; i < pages.size(); ++i) EXPECT_EQ(pages[i].lines, c.pages[i]) << "page " << i + 1;
  }
}

}  // namespace
}  // namespace sl::printing
