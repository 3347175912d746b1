// Screen idioms: frames, file banner, bottom prompt, waits, error flash, typed line.
#include "platform/screen/memory_console.h"
#include "testing/screen_matchers.h"
#include "ui/banner.h"
#include "ui/bottom_prompt.h"
#include "ui/error_flash.h"
#include "ui/frame.h"
#include "ui/keep_on_empty.h"
#include "ui/palette.h"
#include "ui/typed_line.h"
#include "ui/waits.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>

namespace sl::ui {
namespace {

using platform::MemoryConsole;
using platform::ScriptExhausted;
using sl::testing::blankAt;
using sl::testing::textAt;

// The expected columns follow 38 - length / 2 with ties going to the even column: length 1 gives
// 37.5 and lands on 38, length 3 gives 36.5 and lands on 36, length 5 gives 35.5 and lands on 36
// again. Plain rounding up or down would miss some of these.
TEST(FileBanner, ColumnRoundsHalvesToEven) {
  const int expected[] = {38, 37, 36, 36, 36, 35, 34, 34};
  for (int length = 1; length <= 8; ++length) {
    SCOPED_TRACE(length);
    EXPECT_EQ(fileBannerColumn(length), expected[length - 1]);
  }
}

// Two arrows and two blanks add four cells to the name, so the eight-letter banner fills columns
// 34 to 45 and the 35 cells from 46 to the edge must stay blank. An empty name draws nothing, not
// even the arrows.
TEST(FileBanner, DrawsArrowsAndNameInHighlight) {
  platform::CellScreen s;
  drawFileBanner(s, 5, "SMITH");
  EXPECT_TRUE(textAt(s, 5, 36, "\x10 SMITH \x11", kHighlightColor, kBlack));
  platform::CellScreen eight;
  drawFileBanner(eight, 4, "ABCDEFGH");
  EXPECT_TRUE(textAt(eight, 4, 34, "\x10 ABCDEFGH \x11"));
  EXPECT_TRUE(blankAt(eight, 4, 46, 35));
  platform::CellScreen none;
  drawFileBanner(none, 5, "");
  EXPECT_TRUE(blankAt(none, 5, 1, 80));
}

// Corners belong to the top and bottom rows, so the side loop runs strictly between them. The
// small box spans columns 32 to 49, which leaves 16 cells inside its two sides.
TEST(ScreenFrame, FourVariants) {
  struct Case {
    FrameStyle style;
    int top, bottom, left, right;
    std::string topRow, side, bottomRow;
    int color;
  };
  const Case cases[] = {
      {FrameStyle::kDoubleWhole, 1, 25, 1, 80, "\xC9" + std::string(78, '\xCD') + "\xBB", "\xBA",
       "\xC8" + std::string(78, '\xCD') + "\xBC", kFrameColor},
      {FrameStyle::kFullBlock, 1, 23, 1, 80, std::string(80, '\xDB'), "\xDB", std::string(80, '\xDB'), kFrameColor},
      {FrameStyle::kSingle, 1, 23, 1, 80, "\xDA" + std::string(78, '\xC4') + "\xBF", "\xB3",
       "\xC0" + std::string(78, '\xC4') + "\xD9", kFrameColor},
      {FrameStyle::kSmallBox, 8, 14, 32, 49, "\xC9" + std::string(16, '\xCD') + "\xBB", "\xBA",
       "\xC8" + std::string(16, '\xCD') + "\xBC", kTitleColor},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.style));
    platform::CellScreen s;
    drawScreenFrame(s, c.style);
    EXPECT_TRUE(textAt(s, c.top, c.left, c.topRow, c.color, kBlack));
    EXPECT_TRUE(textAt(s, c.bottom, c.left, c.bottomRow, c.color, kBlack));
    for (int row = c.top + 1; row < c.bottom; ++row) {
      EXPECT_TRUE(textAt(s, row, c.left, c.side, c.color, kBlack));
      EXPECT_TRUE(textAt(s, row, c.right, c.side, c.color, kBlack));
    }
    if (c.style == FrameStyle::kSmallBox) {  // the inside is blanked by tabbing, in the box's color
      EXPECT_TRUE(textAt(s, 10, 33, std::string(16, ' '), kTitleColor, kBlack));
    }
    // A frame character in column 80 of row 25 scrolls nothing.
    EXPECT_TRUE(textAt(s, c.top, c.left, c.topRow));
  }
}

// The argument 24 is the column of the hint, not a row: the rule goes to row 23 and the hint to
// row 25, with row 24 left untouched between them.
TEST(BottomPrompt, UnderscoresAndHint) {
  platform::CellScreen s;
  drawBottomPrompt(s, 24, "Enter 'M' to Return to Main Menu");
  EXPECT_TRUE(textAt(s, 23, 1, std::string(80, '_'), kFrameColor, kBlack));
  EXPECT_TRUE(textAt(s, 25, 24, "Enter 'M' to Return to Main Menu", kHighlightColor, kBlack));
  EXPECT_TRUE(blankAt(s, 24, 1, 80));
}

TEST(TimedWait, KeyDuringTheWaitEndsItAndIsTaken) {
  MemoryConsole con;
  con.pass(2000).type("a");
  EXPECT_EQ(timedWait(con, 10), "a");
  EXPECT_EQ(con.nowMs(), 2000);
}

// The script's key lies 60 seconds ahead, well past the 10-second limit, so the clock must stop at
// 10000 ms. The later keyWait runs through the rest of the scripted time to reach it.
TEST(TimedWait, NoKeyEndsAfterTheTimeAndTakesNothing) {
  MemoryConsole con;
  con.passSeconds(60).type("b");
  EXPECT_EQ(timedWait(con, 10), std::nullopt);
  EXPECT_EQ(con.nowMs(), 10000);
  EXPECT_EQ(keyWait(con), "b");  // the key after the wait is still to come
}

// The arrival of "z" at 3000 ms ends the wait, yet the result comes from the front of the queue.
// "z" therefore lines up behind "y" and is read last.
TEST(TimedWait, WaitingKeysDoNotEndItButTheOldestIsTaken) {
  MemoryConsole con;
  con.typeAhead("xy").pass(3000).type("z");
  EXPECT_EQ(timedWait(con, 10), "x");
  EXPECT_EQ(con.nowMs(), 3000);
  EXPECT_EQ(keyWait(con), "y");
  EXPECT_EQ(keyWait(con), "z");
}

// Of the 20 keys 15 fit, and taking "a" leaves 14. The oldest keys are the ones kept; the overflow
// is dropped from the end.
TEST(TimedWait, TypeAheadHoldsFifteenKeys) {
  MemoryConsole con;
  con.typeAhead("abcdefghijklmnopqrst");  // 20 keys, 5 of them lost with a beep each
  EXPECT_EQ(con.takeKey(), "a");
  EXPECT_EQ(con.beepCount(), 5);
  EXPECT_EQ(con.waitingKeyCount(), 14u);
}

// A notice tells type-ahead from a dismissing key by time: keys waiting when it is shown go
// on to the next prompt at once; a key that comes during its wait ends it and is dropped.
TEST(NoticeWait, TypeAheadGoesOnAndAKeyDuringTheWaitIsDropped) {
  struct Case {
    const char* what;
    std::function<void(MemoryConsole&)> script;
    std::int64_t endsAtMs;
    std::string_view nextKeys;  // what the next prompt reads
  };
  const Case cases[] = {
      {"typed ahead", [](MemoryConsole& c) { c.typeAhead("ab").type("c"); }, 0, "abc"},
      {"a key during the wait", [](MemoryConsole& c) { c.pass(500).type("\rab"); }, 500, "ab"},
      {"a key at once", [](MemoryConsole& c) { c.type("\rab"); }, 0, "ab"},
      {"no key", [](MemoryConsole& c) { c.passSeconds(5).type("ab"); }, 2000, "ab"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MemoryConsole con;
    c.script(con);
    noticeWait(con, 2);
    // The clock is checked before the next keys are read, since reading can advance it: in the "no
    // key" case the following keys arrive at 5000 ms, after the notice has ended at 2000.
    EXPECT_EQ(con.nowMs(), c.endsAtMs);
    std::string next;
    for (std::size_t i = 0; i < c.nextKeys.size(); ++i) next += keyWait(con);
    EXPECT_EQ(next, c.nextKeys);
    EXPECT_EQ(con.beepCount(), 0);
  }
}

TEST(ErrorFlash, ShowsWaitsDiscardsAndBlanks) {
  MemoryConsole con;
  auto& s = con.screen();
  drawScreenFrame(s, FrameStyle::kFullBlock);
  con.type("q");
  // Stop inside the flash's wait to see the message.
  MemoryConsole watching;
  drawScreenFrame(watching.screen(), FrameStyle::kFullBlock);
  // This console has no scripted key, so the wait throws before the flash can blank its row,
  // leaving the message on the screen to be checked.
  EXPECT_THROW(errorFlash(watching, {.message = " Oops ", .row = 20, .col = 26, .blank = FlashBlank::kInsideFrame}),
               ScriptExhausted);
  EXPECT_TRUE(textAt(watching.screen(), 20, 26, " Oops ", kHighlightColor, kRed));
  EXPECT_EQ(watching.beepCount(), 1);

  errorFlash(con, {.message = " Oops ", .row = 20, .col = 26, .blank = FlashBlank::kInsideFrame});
  EXPECT_EQ(con.waitingKeyCount(), 0u);  // the key that ended the flash is gone
  // Inside the frame means columns 2 to 79, hence 78 blanks; the frame's cells in columns 1 and 80
  // must keep their character and color.
  EXPECT_TRUE(textAt(s, 20, 2, std::string(78, ' '), kTextColor, kBlack));
  EXPECT_TRUE(textAt(s, 20, 1, "\xDB", kFrameColor, kBlack));
  EXPECT_TRUE(textAt(s, 20, 80, "\xDB", kFrameColor, kBlack));
  EXPECT_EQ(s.foreground(), kTextColor);
  EXPECT_EQ(s.background(), kBlack);
}

// With no blank style given, the whole row is cleared, edges included. The key due at 11 seconds
// falls after the 5-second wait, so the flash must not discard it.
TEST(ErrorFlash, EndsAfterItsWaitWithoutAKey) {
  MemoryConsole con;
  con.passSeconds(11).type("n");
  errorFlash(con, {.message = " X ", .row = 6, .col = 10, .waitSeconds = 5});
  EXPECT_EQ(con.nowMs(), 5000);
  EXPECT_TRUE(blankAt(con.screen(), 6, 1, 80));
  EXPECT_EQ(keyWait(con), "n");
}

// The backspace removes "z" from both the result and the screen. "smith" ends in column 31, so the
// 49 cells from 32 to the edge must be blank.
TEST(TypedLine, EchoBackspaceAndLineEnd) {
  MemoryConsole con;
  auto& s = con.screen();
  s.locate(12, 27);
  s.color(kHighlightColor, kBlack);
  con.type("smiz").key("\b").type("th").enter();
  EXPECT_EQ(readTypedLine(con), "smith");
  EXPECT_TRUE(textAt(s, 12, 27, "smith", kHighlightColor, kBlack));
  EXPECT_TRUE(blankAt(s, 12, 32, 49));
  EXPECT_EQ(s.position(), (platform::Pos{13, 1}));
  EXPECT_FALSE(s.cursorVisible());
}

TEST(TypedLine, IgnoresSpecialAndControlKeys) {
  MemoryConsole con;
  con.screen().locate(5, 10);
  con.key(platform::specialKey(platform::scan::kF1))
      .key("\x1b")
      .key("\t")
      .key(platform::specialKey(77))
      .type("7")
      .enter();
  EXPECT_EQ(readTypedLine(con), "7");
}

// From column 66 there are 15 cells to the edge; one is kept for the cursor, so 14 characters
// show. Of the 30 typed, that is "qrstuvwxyzabcd", while the returned line still holds them all.
TEST(TypedLine, LongLineStaysInsideItsRow) {
  MemoryConsole con;
  auto& s = con.screen();
  s.locate(19, 66);
  std::string typed;
  for (int i = 0; i < 30; ++i) typed.push_back(static_cast<char>('a' + i % 26));
  con.type(typed).enter();
  EXPECT_EQ(readTypedLine(con), typed);
  EXPECT_TRUE(textAt(s, 19, 66, typed.substr(typed.size() - 14)));  // the tail, cursor cell left free
  EXPECT_TRUE(blankAt(s, 20, 1, 80));
  EXPECT_TRUE(blankAt(s, 19, 1, 65));
}

// The 45 keys past the limit beep and are dropped, but Enter is still accepted on a full line.
TEST(TypedLine, HoldsAtMost255Characters) {
  MemoryConsole con;
  con.screen().locate(1, 1);
  con.type(std::string(300, '9')).enter();
  EXPECT_EQ(readTypedLine(con), std::string(255, '9'));
  EXPECT_EQ(con.beepCount(), 45);
}

// The line must be exactly one character: case is ignored, but a leading blank or a repeated
// letter makes it fail.
TEST(TypedLine, LettersAndCase) {
  EXPECT_TRUE(isLetterLine("m", 'M'));
  EXPECT_TRUE(isLetterLine("M", 'M'));
  EXPECT_FALSE(isLetterLine(" M", 'M'));
  EXPECT_FALSE(isLetterLine("MM", 'M'));
}

}  // namespace
}  // namespace sl::ui
