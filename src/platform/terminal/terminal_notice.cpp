// The small-terminal notice and its line breaking.
#include "platform/terminal/terminal_notice.h"

#include "platform/cell_screen.h"

#include <sstream>

namespace sl::platform {

std::vector<std::string> smallTerminalNotice(int cols, int rows) {
  std::ostringstream text;
  text << "Studyledger needs a terminal of " << CellScreen::kCols << " x " << CellScreen::kRows << "; this one is "
       << cols << " x " << rows << ". Please make it larger.";
  const std::size_t width = static_cast<std::size_t>(cols > 0 ? cols : 1);
  std::vector<std::string> lines;
  std::istringstream words(text.str());
  std::string word;
  std::string line;
  while (words >> word) {
    while (word.size() > width) {  // only on a terminal a few columns wide
      if (!line.empty()) lines.push_back(line), line.clear();
      lines.push_back(word.substr(0, width));
      word.erase(0, width);
    }
    if (word.empty()) continue;
    if (line.empty()) {
      line = word;
    } else if (line.size() + 1 + word.size() <= width) {
      line += ' ' + word;
    } else {
      lines.push_back(line);
      line = word;
    }
  }
  if (!line.empty()) lines.push_back(line);
  return lines;
}

}  // namespace sl::platform
