// The file banner.
#include "ui/banner.h"

#include "ui/palette.h"

#include <string>

namespace sl::ui {

int fileBannerColumn(int nameLength) {
  const int twice = 76 - nameLength;  // twice the exact column
  if (twice % 2 == 0) return twice / 2;
  const int below = (twice - 1) / 2;
  return below % 2 == 0 ? below : below + 1;
}

void drawFileBanner(platform::CellScreen& s, int row, std::string_view worksheetName) {
  if (worksheetName.empty()) return;
  std::string text = "\x10 ";
  for (char c : worksheetName) text.push_back(c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c);
  text += " \x11";
  s.color(kHighlightColor, kBlack);
  s.locate(row, fileBannerColumn(static_cast<int>(worksheetName.size())));
  s.print(text);
}

}  // namespace sl::ui
