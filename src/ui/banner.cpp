// The file banner.
#include "ui/banner.h"

#include "ui/palette.h"
#include "ui/screen_text.h"
#include "ui/typed_line.h"

#include <string>

namespace sl::ui {

// Turns the name's length into a starting column, then prints the name in capitals between its two
// markers there.
int fileBannerColumn(int nameLength) {
  const int twice = 76 - nameLength;  // twice the exact column
  if (twice % 2 == 0) return twice / 2;
  const int below = (twice - 1) / 2;
  // Length 7 gives 34.5 and so 34; length 5 gives 35.5 and so 36.
  return below % 2 == 0 ? below : below + 1;
}

void drawFileBanner(platform::CellScreen& s, int row, std::string_view worksheetName) {
  if (worksheetName.empty()) return;
  putText(s, row, fileBannerColumn(static_cast<int>(worksheetName.size())),
          "\x10 " + upperCase(worksheetName) + " \x11", kHighlightColor);
}

}  // namespace sl::ui
