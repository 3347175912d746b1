// The 78-byte record: byte layout of every field, the date rule, short buffers.
#include "worksheet/worksheet_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace sl::worksheet {
namespace {

// Indexing is unchecked, so offset may be at most 74.
std::array<std::uint8_t, 4> bytesOf(const RecordBytes& b, std::size_t offset) {
  return {b[offset], b[offset + 1], b[offset + 2], b[offset + 3]};
}

TEST(WorksheetRecord, RealsAreLittleEndianSingles) {
  struct Case {
    float value;
    std::array<std::uint8_t, 4> bytes;
  };
  // 1234.5 is 0x449A5000, whose differing bytes expose a wrong order; -1 differs from 1 only in
  // the sign bit, held in the last byte.
  const Case cases[] = {
      {1234.5f, {0x00, 0x50, 0x9A, 0x44}},
      {0.0f, {0x00, 0x00, 0x00, 0x00}},
      {-1.0f, {0x00, 0x00, 0x80, 0xBF}},
      {1.0f, {0x00, 0x00, 0x80, 0x3F}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    WorksheetRecord r;
    r.mortgageInterest = c.value;
    EXPECT_EQ(bytesOf(packWorksheetRecord(r), 14), c.bytes);
  }
}

TEST(WorksheetRecord, EveryFieldHasItsOffset) {
  // Each field gets a distinct value whose first byte is its own number, so a field written
  // to the wrong place shows at once.
  WorksheetRecord r;
  // Entry i here belongs to entry i of offsets, so both lists must keep the same order, and the
  // loops' 18 must match their length.
  float* fields[] = {&r.officeArea,
                     &r.homeArea,
                     &r.mortgageInterest,
                     &r.propertyTax,
                     &r.insurance,
                     &r.gasUtilities,
                     &r.electricUtilities,
                     &r.otherUtilities,
                     &r.maintenance,
                     &r.businessExpenses,
                     &r.grossProfit,
                     &r.homeBasis,
                     &r.weeksUsed,
                     &r.hoursPerWeek,
                     &r.rent,
                     &r.casualtyLosses,
                     &r.expenseCarryForward,
                     &r.depreciationCarryForward};
  const std::size_t offsets[] = {0, 4, 14, 18, 22, 26, 30, 34, 38, 42, 46, 50, 54, 58, 62, 66, 70, 74};
  for (int i = 0; i < 18; ++i) {
    // The number goes into the lowest bits of 1.0f: field 0 becomes 0x3F800001, stored as 01 00 80
    // 3F. The values stay ordinary floats just above 1.
    std::uint32_t bits = 0x3F800000u | static_cast<std::uint32_t>(i + 1);
    std::memcpy(fields[i], &bits, 4);
  }
  r.purchaseDate = "123188";
  RecordBytes b = packWorksheetRecord(r);
  for (int i = 0; i < 18; ++i) {
    SCOPED_TRACE(offsets[i]);
    EXPECT_EQ(b[offsets[i]], i + 1);
    // The top byte, three places on, shows that the whole value lies at this offset.
    EXPECT_EQ(b[offsets[i] + 3], 0x3F);
  }
  EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 14), "123188");
  WorksheetRecord back = unpackWorksheetRecord(b);
  // The record has no equality operator, so the round trip is compared as packed bytes.
  EXPECT_EQ(packWorksheetRecord(back), b);
}

TEST(WorksheetRecord, DateIsFittedToSixCharacters) {
  struct Case {
    std::string typed, stored;
  };
  // The cases are one character too many, too few, none at all, and an exact fit. An empty date is
  // stored as blanks, not as zeros.
  for (const auto& c :
       {Case{"0612851", "061285"}, Case{"0612", "0612  "}, Case{"", "      "}, Case{"000000", "000000"}}) {
    SCOPED_TRACE(c.typed);
    WorksheetRecord r;
    r.purchaseDate = c.typed;
    RecordBytes b = packWorksheetRecord(r);
    EXPECT_EQ(std::string(b.begin() + 8, b.begin() + 14), c.stored);
    // Unpacking does not trim the padding, so "0612" comes back with its two blanks.
    EXPECT_EQ(unpackWorksheetRecord(b).purchaseDate, c.stored);
  }
}

TEST(WorksheetRecord, DefaultsAreZerosAndTheDate000000) {
  RecordBytes b = packWorksheetRecord(WorksheetRecord::defaults());
  // 0.0f has all bits clear, so outside the date the whole record must be zero bytes.
  RecordBytes expected{};
  std::memcpy(expected.data() + 8, "000000", 6);
  EXPECT_EQ(b, expected);
}

TEST(WorksheetRecord, ShortBuffersReadAsZeroBytes) {
  // Length 10 ends inside the date, and 77 lacks just the last byte of depreciationCarryForward,
  // at 74 to 77.
  for (std::size_t length : {0u, 1u, 10u, 77u}) {
    SCOPED_TRACE(length);
    std::vector<std::uint8_t> bytes(length, 0);
    // The guard keeps these writes inside the vector; at lengths 0 and 1 officeArea therefore
    // reads as 0.
    if (length >= 4) bytes[0] = 0, bytes[1] = 0, bytes[2] = 0x80, bytes[3] = 0x3F;  // officeArea 1
    WorksheetRecord r = unpackWorksheetRecord(bytes);
    EXPECT_EQ(r.depreciationCarryForward, 0.0f);
    EXPECT_EQ(r.officeArea, length >= 4 ? 1.0f : 0.0f);
    EXPECT_EQ(r.purchaseDate.size(), 6u);
  }
  // The count constructor is needed because a string built from a literal would stop at its first
  // zero byte.
  EXPECT_EQ(unpackWorksheetRecord({}).purchaseDate, std::string(6, '\0'));
}

TEST(WorksheetRecord, ValuesPassThroughUnchecked) {
  // No conversion on the way to or from the file: NaN and infinities come back as they went.
  WorksheetRecord r;
  r.homeArea = std::numeric_limits<float>::infinity();
  r.officeArea = std::numeric_limits<float>::quiet_NaN();
  WorksheetRecord back = unpackWorksheetRecord(packWorksheetRecord(r));
  EXPECT_TRUE(std::isinf(back.homeArea));
  // A NaN is unequal to itself, so EXPECT_EQ would fail here; this checks that it is still a NaN,
  // not its exact bits.
  EXPECT_TRUE(std::isnan(back.officeArea));
}

}  // namespace
}  // namespace sl::worksheet
