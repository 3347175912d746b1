// The small-terminal notice and its line breaking.
#include "platform/terminal/terminal_notice.h"

#include "platform/cell_screen.h"

#include <algorithm>
#include <sstream>

namespace sl::platform {

namespace {

// A size as one word ("80 x 25"), its blanks kept apart from the ones lines break at.
constexpr char kSizeBlank = '\x01';
std::string size(int cols, int rows) {
  return std::to_string(cols) + kSizeBlank + 'x' + kSizeBlank + std::to_string(rows);
}

}  // namespace

std::vector<std::string> smallTerminalNotice(int cols, int rows) {
  std::ostringstream text;
  text << "Studyledger needs a terminal of " << size(CellScreen::kCols, CellScreen::kRows) << "; this one is "
       << size(cols, rows) << ". Please make it larger.";
  const std::size_t width = static_cast<std::size_t>(cols > 0 ? cols : 1);
  // The words; a size too wide for a line is three words after all.
  std::vector<std::string> words;
  std::istringstream in(text.str());
  for (std::string word; in >> word;) {
    if (word.size() <= width || word.find(kSizeBlank) == std::string::npos) {
      words.push_back(word);
      continue;
    }
    std::istringstream parts(word);
    for (std::string part; std::getline(parts, part, kSizeBlank);) words.push_back(part);
  }
  std::vector<std::string> lines;
  std::string line;
  for (std::string word : words) {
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
  for (std::string& l : lines) std::replace(l.begin(), l.end(), kSizeBlank, ' ');
  return lines;
}

}  // namespace sl::platform
