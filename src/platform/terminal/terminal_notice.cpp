// The small-terminal notice and its line breaking.
#include "platform/terminal/terminal_notice.h"

#include "platform/screen/cell_screen.h"

#include <cctype>
#include <sstream>

namespace sl::platform {

namespace {

bool isDigit(char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }

// Where a word too long for a line is cut: after `width` characters, or earlier so that the
// cut does not fall inside a number; a number longer than the line itself stays whole.
std::size_t cutAt(const std::string& word, std::size_t width) {
  std::size_t cut = width;
  while (cut > 0 && isDigit(word[cut - 1]) && isDigit(word[cut])) --cut;
  if (cut > 0) return cut;
  cut = width;
  while (cut < word.size() && isDigit(word[cut])) ++cut;
  return cut;
}

}  // namespace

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
      const std::size_t cut = cutAt(word, width);
      lines.push_back(word.substr(0, cut));
      word.erase(0, cut);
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
