// The paper a line printer makes of a character stream: a carriage return takes the head back
// to column 1, a line feed down one line, a form feed ejects the page; every other byte prints
// its code page 437 character where the head stands and moves it one column on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sl::printing {

// One sheet: line 1 first, each line CP437 with its trailing blanks cut. A blank prints
// nothing, so it never covers a character struck before it on the same place.
struct PrintedPage {
  std::vector<std::string> lines;
};

// Every page a form feed ejected, and after the last one a page only when something was
// printed on it (the line ends behind the last form feed leave a clean sheet in the printer).
std::vector<PrintedPage> printedPages(std::string_view stream);

}  // namespace sl::printing
