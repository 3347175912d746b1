// Hostile input at every typed prompt of the program: very long lines, control keys, Esc,
// Tab, function keys, CP437 letters and a pasted burst far beyond the type-ahead. Whatever
// comes, the echo stays on the prompt's row, the program neither crashes nor hangs, it still
// finds its way back to the main menu, and the worksheet file stays a whole record.
#include "platform/screen/key.h"
#include "platform/screen/memory_console.h"
#include "testing/program_runs.h"
#include "testing/screen_matchers.h"
#include "testing/temp_dir.h"
#include "testing/worksheet_images.h"
#include "worksheet/worksheet_record.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace sl::shell {
namespace {

using platform::MemoryConsole;
using sl::testing::TempDir;
using sl::testing::textAt;

// A typed prompt and the keys that reach it from the start of the program.
struct Prompt {
  const char* name;
  std::string keys;          // from the title screen towards the prompt
  std::int64_t pauseMs = 0;  // then a pause (the interview's timed message)
  std::string moreKeys;      // and the keys after it
  int row = 0, col = 0;      // where the prompt's own text stands, to be sure we are there
  const char* text = nullptr;
};

// The hostile inputs, each typed at the prompt before its Enter.
struct Input {
  const char* name;
  std::function<void(MemoryConsole&)> type;
};

std::string controlKeys() {
  std::string keys;
  for (char c = 1; c <= 26; ++c)
    if (c != '\r' && c != '\b') keys += c;
  return keys;
}

std::string cp437Letters() {
  std::string keys;
  for (int c = 0x80; c <= 0xFF; c += 3) keys += static_cast<char>(c);
  return keys;
}

const Input kInputs[] = {
    {"255 digits", [](MemoryConsole& c) { c.type(std::string(255, '9')); }},
    {"300 letters", [](MemoryConsole& c) { c.type(std::string(300, 'w')); }},
    {"digits and text", [](MemoryConsole& c) { c.type("12abc" + std::string(250, '.')); }},
    {"Ctrl-A to Ctrl-Z", [](MemoryConsole& c) { c.type(controlKeys()); }},
    {"Esc alone", [](MemoryConsole& c) { c.type("\x1b"); }},
    {"Tab", [](MemoryConsole& c) { c.type("\t\t5\t"); }},
    {"function and cursor keys",
     [](MemoryConsole& c) {
       for (int scan : {59, 60, 68, 71, 72, 73, 75, 77, 79, 80, 81, 82, 83}) c.key(platform::specialKey(scan));
     }},
    {"CP437 letters", [](MemoryConsole& c) { c.type(cp437Letters()); }},
    {"backspaces past the start", [](MemoryConsole& c) { c.type("12\b\b\b\b\b\b34"); }},
    {"pasted burst of 10,000 keys", [](MemoryConsole& c) { c.typeAhead(std::string(10000, '7')); }},
};

const Prompt kPrompts[] = {
    {"worksheet name", "x2", 0, "", 12, 15, "File Name:  "},
    {"total area", "x2smith\r", 0, "", 5, 5, "Total Square footage of home "},
    {"office area", "x2smith\r3000\r", 0, "", 7, 5, "Square footage of office space "},
    {"hours", "x2smith\r3000\r300\ry", 0, "", 13, 1, "Average hours per week"},
    {"weeks", "x2smith\r3000\r300\ry40\r", 0, "", 14, 1, "How many weeks in year"},
    {"purchase date", "x3smith\r1", 0, "", 0, 0, nullptr},
    {"mortgage interest", "x3smith\r2", 0, "", 0, 0, nullptr},
    {"rent", "x3smith\rc", 0, "", 0, 0, nullptr},
    {"other worksheet", "x41", 0, "", 0, 0, nullptr},
    {"file to delete", "x43", 0, "", 0, 0, nullptr},
    {"file to rename", "x44", 0, "", 0, 0, nullptr},
    {"new name", "x44smith\r", 0, "", 0, 0, nullptr},
    {"depreciation deducted", "x1interv\r1 ", 3000, "", 5, 1, "Have you deducted depreciation"},
    {"straight line elected", "x1interv\r1 ", 3000, "y\r", 0, 0, nullptr},
    {"life period", "x1interv\r1 ", 3000, "y\ry\r", 0, 0, nullptr},
};

class BadInput : public ::testing::TestWithParam<std::tuple<Prompt, Input>> {};

TEST_P(BadInput, StaysInItsRowAndTheProgramGoesOn) {
  const auto& [prompt, input] = GetParam();
  TempDir dir;
  {
    // SMITH is a fresh worksheet; INTERV was bought in June 1985, so a print asks the questions.
    TempDir::writeFile("SMITH.TXW", sl::testing::createdBytes());
    worksheet::WorksheetRecord r = sl::testing::withAmounts(200, 2000, 0, 0);
    r.purchaseDate = "061585";
    r.homeBasis = 80000;
    r.grossProfit = 10000;
    TempDir::writeFile("INTERV.TXW", sl::testing::packedBytes(r));
    for (const auto& e : std::filesystem::directory_iterator(sl::testing::sourceDir() + "/tables"))
      if (e.path().extension() == ".OVL") std::filesystem::copy_file(e.path(), e.path().filename());
  }

  MemoryConsole con;
  const auto& s = con.screen();
  platform::CellScreen before;
  int promptRow = 0;
  bool reachedPrompt = false, stayedInRow = false, backAtMenu = false;

  con.type(prompt.keys).pass(prompt.pauseMs).type(prompt.moreKeys);
  con.check([&] {
    reachedPrompt = prompt.text == nullptr || textAt(s, prompt.row, prompt.col, prompt.text);
    before = s;
    promptRow = s.position().row;
  });
  input.type(con);
  con.check([&] {
    stayedInRow = true;
    for (int row = 1; row <= 25; ++row) {
      if (row == promptRow) continue;
      if (s.rowText(row) != before.rowText(row)) {
        ADD_FAILURE() << "row " << row << " changed while typing at row " << promptRow << ":\n" << s.rowText(row);
        stayedInRow = false;
      }
    }
  });
  // Whatever the line did, the program must still take keys: Enter, then the way home,
  // chosen by what each next screen shows.
  // Each step first lets any timed flash run out, then presses one key: M and Enter in turn
  // (M leaves a screen, Enter ends a typed line), or the answer a question needs.
  int steps = 0, plainKeys = 0;
  std::function<void()> steer = [&] {
    if (textAt(s, 7, 32, "M A I N    M E N U")) {
      backAtMenu = true;
      return;
    }
    if (++steps > 60) return;
    con.pass(11000);
    if (textAt(s, 3, 36, "F I L E S"))
      con.type("5");
    else if (textAt(s, 3, 34, "R E P O R T S"))
      con.type("3");
    else if (textAt(s, 12, 34, "Are You SURE ?") || textAt(s, 8, 31, "Are You Sure? (Y/N)"))
      con.type("n");
    else if (s.rowText(6).find("Exit anyway? (Y/N)") != std::string::npos)
      con.type("y");
    else if (s.rowText(6).find("Save this Input? (Y/N)") != std::string::npos)
      con.type("n");
    else
      con.type(plainKeys++ % 2 ? "\r" : "m");
    con.check(steer);
  };
  con.enter().check(steer);

  platform::PosixFileSystem fs;
  (void)sl::testing::runUntilIdle(con, fs);  // ends at the exit or waiting: both are fine here
  EXPECT_TRUE(reachedPrompt) << "the keys did not reach the prompt:\n" << s.dump();
  EXPECT_TRUE(stayedInRow);
  EXPECT_TRUE(backAtMenu) << "no way back to the main menu:\n" << s.dump();
  for (const char* name : {"SMITH.TXW", "INTERV.TXW"}) EXPECT_EQ(std::filesystem::file_size(name), 78u) << name;
}

void PrintTo(const Prompt& p, std::ostream* os) { *os << p.name; }
void PrintTo(const Input& i, std::ostream* os) { *os << i.name; }

std::string caseName(const ::testing::TestParamInfo<BadInput::ParamType>& info) {
  std::string name = std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

INSTANTIATE_TEST_SUITE_P(EveryPrompt, BadInput,
                         ::testing::Combine(::testing::ValuesIn(kPrompts), ::testing::ValuesIn(kInputs)), caseName);

}  // namespace
}  // namespace sl::shell
