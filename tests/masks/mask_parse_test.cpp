/*
 * Checks how CMaskData::ParseMask splits a mask into elements, what it does with lengths and
 * letters that sit at the edges of what it accepts, and the exact refusal messages. ElementsOf
 * flattens the parsed Specs into plain Element records so that ExpectElements can compare text,
 * kind, subtype and extra data field by field, naming the mask and the index of any mismatch.
 * Further tests cover the cap of fifty elements, the reset of user values on a new parse, the rows
 * of the mask catalogue and the output and exit codes of the "mask" and "catalogue" commands.
 */
#include <gtest/gtest.h>

#include "cli_runner.h"
#include "masks/mask_catalogue.h"
#include "masks/mask_data.h"

namespace lx {
namespace {

// Every refused mask's message ends with this suffix, so the expected texts below are written
// without it and it is appended before comparing.
const std::string kUnable = " ... Unable to Apply Renaming Mask !!!";

// One parsed element: its text, SpecType, SpecSubType and AdditionalData, in that order.
struct Element {
  std::string text;
  int kind;
  int subType;
  int data;
};

struct AcceptCase {
  std::string mask;
  std::vector<Element> elements;
};

// Reads only the first SpecCount entries of Specs, so the list has exactly as many elements as the
// parse reported.
std::vector<Element> ElementsOf(const CMaskData& m) {
  std::vector<Element> out;
  for (int i = 0; i < m.SpecCount; ++i) {
    const auto& s = m.Specs[static_cast<size_t>(i)];
    out.push_back({s.SpecMask, s.SpecType, s.SpecSubType, s.AdditionalData});
  }
  return out;
}

void ExpectElements(const std::vector<Element>& got, const std::vector<Element>& want, const std::string& mask) {
  // ASSERT rather than EXPECT: on a size mismatch the loop below would index got beyond its end.
  ASSERT_EQ(got.size(), want.size()) << mask;
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(got[i].text, want[i].text) << mask << " #" << i;
    EXPECT_EQ(got[i].kind, want[i].kind) << mask << " #" << i;
    EXPECT_EQ(got[i].subType, want[i].subType) << mask << " #" << i;
    EXPECT_EQ(got[i].data, want[i].data) << mask << " #" << i;
  }
}

TEST(ParseMask, AcceptedMasksGiveTheirElements) {
  const Element dash{"-", SpecStraightText, 0, 0};
  // Builds a time element whose date comes from Exif or from the file, which is what plain letters
  // such as %Y and %m parse to.
  auto t = [](const char* s) { return Element{s, SpecTime, TimeExifOrFile, 0}; };
  // Worked cases: "%DT1" expands to seven elements with a literal "T" between date and time. "%C"
  // with no digit gets 8, "%CF" 15 and "%C4" 4, while "%C0" leaves the "0" as text. "%L10" takes a
  // single digit, so "0" becomes text. A lowercase "e", "u" or "l" after %F is accepted and stored
  // uppercase, but "X" is not an extension case and becomes text. "%KA" or "%K" followed by a
  // number reads a database keyword; without one it asks the user, and "%KI" takes no digit.
  const std::vector<AcceptCase> cases = {
      {"%Y-%m-%d %H-%M-%S",
       {t("%Y"), dash, t("%m"), dash, t("%d"), {" ", SpecStraightText, 0, 0}, t("%H"), dash, t("%M"), dash, t("%S")}},
      {"%DT1", {t("%Y"), t("%m"), t("%d"), {"T", SpecStraightText, 0, 0}, t("%H"), t("%M"), t("%S")}},
      {"x%DTEy",
       {{"x", SpecStraightText, 0, 0},
        t("%Y"),
        dash,
        t("%b"),
        dash,
        t("%d"),
        {"T", SpecStraightText, 0, 0},
        t("%H"),
        {".", SpecStraightText, 0, 0},
        t("%M"),
        {".", SpecStraightText, 0, 0},
        t("%S"),
        {"y", SpecStraightText, 0, 0}}},
      {"%EY%WI", {{"%Y", SpecTime, TimeExifOnly, 0}, {"%I", SpecTime, TimeFileOnly, 0}}},
      {"%C", {{"%C", SpecPictureCounter, 0, 8}}},
      {"%Ca", {{"%C", SpecPictureCounter, 0, 8}, {"a", SpecStraightText, 0, 0}}},
      {"%C0", {{"%C", SpecPictureCounter, 0, 8}, {"0", SpecStraightText, 0, 0}}},
      {"%CF%C4", {{"%CF", SpecPictureCounter, 0, 15}, {"%C4", SpecPictureCounter, 0, 4}}},
      {"%K12", {{"%K", SpecDbKeyword, 0, 12}}},
      {"%KA7x", {{"%KA", SpecDbKeywordAbbr, 0, 7}, {"x", SpecStraightText, 0, 0}}},
      {"%KA", {{"%KA", SpecUserKeywordAbbr, 0, 0}}},
      {"%K", {{"%K", SpecUserKeyword, 0, 0}}},
      {"%KAI", {{"%KA", SpecUserKeywordAbbr, 0, 0}, {"I", SpecStraightText, 0, 0}}},
      {"%KI5", {{"%KI", SpecKeyboardEntry, 0, 0}, {"5", SpecStraightText, 0, 0}}},
      {"%L10", {{"%L1", SpecLeftOfName, 0, 1}, {"0", SpecStraightText, 0, 0}}},
      {"%R9", {{"%R9", SpecRightOfName, 0, 9}}},
      {"%F", {{"%F", SpecCompleteName, 0, 0}}},
      {"%Fe", {{"%FE", SpecExtension, ExtUnchanged, 0}}},
      {"%Feu", {{"%FEU", SpecExtension, ExtUpper, 0}}},
      {"%FEl", {{"%FEL", SpecExtension, ExtLower, 0}}},
      {"%FEUx", {{"%FEU", SpecExtension, ExtUpper, 0}, {"x", SpecStraightText, 0, 0}}},
      {"%FEX", {{"%FE", SpecExtension, ExtUnchanged, 0}, {"X", SpecStraightText, 0, 0}}},
      {"plain", {{"plain", SpecStraightText, 0, 0}}},
  };
  for (const auto& c : cases) {
    CMaskData m;
    const MaskParseResult parsed = m.ParseMask(c.mask);
    EXPECT_TRUE(parsed.ok) << c.mask << ": " << parsed.error;
    ExpectElements(ElementsOf(m), c.elements, c.mask);
  }
}

// The first counter is followed by "_", so it has no length digit: the parse still succeeds, and
// the element only carries the remark. Specs[1] is the "_" text and Specs[2] is "%C3", which has a
// valid length and no remark.
TEST(ParseMask, CounterResetIsARemarkNotAnError) {
  CMaskData m;
  ASSERT_TRUE(m.ParseMask("%C_%C3").ok);
  EXPECT_EQ(m.Specs[0].SpecError, "Invalid Length for Picture Counter !!!  Reset to Default Value (8)");
  EXPECT_EQ(m.Specs[2].SpecError, "");
}

TEST(ParseMask, RefusedMasksGiveTheirMessage) {
  // The message quotes either the whole mask or only the offending piece, depending on the error:
  // "%R-1" quotes just "%R-" and "%R0x" quotes "%R0". An empty mask gives a message that ends in
  // ": " with nothing after it. Lowercase "%f" is refused even though "%Fe" is accepted.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"", "Unfinished Mask Found: "},
      {"abc%", "Unfinished Mask Found: abc%"},
      {"abc%L", "Unfinished Left File Mask Found: %L"},
      {"%R", "Unfinished Right File Mask Found: %R"},
      {"%L0", "Invalid Left File Mask Length Found: %L0"},
      {"%R0x", "Invalid Right File Mask Length Found: %R0"},
      {"%Lx", "Missing Left File Mask Length: %Lx"},
      {"%R-1", "Missing Right File Mask Length: %R-"},
      {"%EX", "Invalid Exif Date and Time Mask Found: %EX"},
      {"a%E", "Invalid Exif Date and Time Mask Found: %E"},
      {"%Wq", "Invalid File Date and Time mask Found: %Wq"},
      {"%DTX", "Unfinished Abbreviated Date and Time Mask Found: %DTX"},
      {"%DT1_%DT1", "Invalid Mask Letter Found: %D"},
      {"%%", "Invalid Mask Letter Found: %%"},
      {"%fe", "Invalid Mask Letter Found: %f"},
      {"%c", "Invalid Mask Letter Found: %c"},
      {"%Y/%m", "Invalid Character '/' Found in Mask: %Y/%m"},
      {"/", "Invalid Character '/' Found in Mask: /"},
  };
  for (const auto& [mask, expected] : cases) {
    CMaskData m;
    const MaskParseResult parsed = m.ParseMask(mask);
    EXPECT_FALSE(parsed.ok) << mask;
    EXPECT_EQ(parsed.error, expected + kUnable) << mask;
  }
}

// A user value is set and marked to be kept, a refused parse comes in between, and the next
// successful parse of the same mask still starts with an empty value and the flag cleared.
TEST(ParseMask, ParseForgetsUserValues) {
  CMaskData m;
  ASSERT_TRUE(m.ParseMask("%K").ok);
  m.Specs[0].UserValue = "Sea";
  m.Specs[0].KeepUserValue = true;
  EXPECT_FALSE(m.ParseMask("%Q").ok);
  ASSERT_TRUE(m.ParseMask("%K").ok);
  EXPECT_EQ(m.Specs[0].UserValue, "");
  EXPECT_FALSE(m.Specs[0].KeepUserValue);
}

// Each "%Y-" gives two elements, a time and a dash, so 25 copies reach exactly 50. With the array
// full, EnsureExtensionSpec and SetSpec at index 50 return false, and SpecCount does not move. One
// more "%Y" would make 51 elements, so the mask is refused with all of it quoted in the message.
TEST(ParseMask, NeverHoldsMoreThanFiftyElements) {
  std::string fifty;
  for (int i = 0; i < 25; ++i) fifty += "%Y-";
  CMaskData m;
  ASSERT_TRUE(m.ParseMask(fifty).ok);
  EXPECT_EQ(m.SpecCount, 50);
  EXPECT_FALSE(m.EnsureExtensionSpec());  // no room: refused, not written past the end
  EXPECT_EQ(m.SpecCount, 50);

  const MaskParseResult tooMany = m.ParseMask(fifty + "%Y");
  EXPECT_FALSE(tooMany.ok);
  const std::string& message = tooMany.error;
  EXPECT_EQ(message, "Too Many Specifications in Mask (Maximum 50): " + fifty + "%Y" + kUnable);
  EXPECT_LE(m.SpecCount, 50);
  EXPECT_FALSE(m.SetSpec(50, "x", SpecStraightText, 0, 0));
}

// Samples are formatted from the time passed in, so rows[10] and rows[21] show that time written
// with their own masks.
TEST(MaskCatalogue, FiftyThreeRowsInOrder) {
  auto rows = MaskCatalogue(*MakeLocalTime(2021, 6, 5, 14, 3, 9));
  ASSERT_EQ(rows.size(), 53u);
  EXPECT_EQ(rows[10].sample, "2021-06-05 14-03-09");
  EXPECT_EQ(rows[14].scope, "Year Mask");
  EXPECT_EQ(rows[14].format, "%y");
  EXPECT_EQ(rows[16].description, "Year without Century (as a two-digits number) using File Data (if Available)");
  EXPECT_EQ(rows[19].description, "Year with Century (as a four-digits number) using File Data");
  EXPECT_EQ(rows[20].format, "%b");
  EXPECT_EQ(rows[21].sample, "Jun");
  EXPECT_EQ(rows[49].format, "%WS");
  EXPECT_EQ(rows[51].sample, " ");
  EXPECT_EQ(rows[52].format, "%FEL");
  EXPECT_EQ(rows[1].scope, "    ''");
}

// Each output line is tab-separated: index, element text, kind, time source, extra information and
// remark. The space element is printed as "SP". A refused mask exits 1 and writes its message to
// standard error only, and a missing mask argument exits 2.
TEST(MaskCli, PrintsElementsOrRefuses) {
  auto ok = test::RunCli({"mask", "%Y-%m-%d %H-%M-%S"});
  EXPECT_EQ(ok.exitCode, 0) << ok.err;
  auto lines = test::Lines(ok.out);
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_EQ(lines[0], "1\t%Y\tTime Mask\tExif Time (if available) or Windows File Time\t\t");
  EXPECT_EQ(lines[5], "6\tSP\tStraight Text\tNot Appplicable\t\t");

  auto counter = test::RunCli({"mask", "%C"});
  EXPECT_EQ(test::Lines(counter.out)[0],
            "1\t%C\tPicture Counter\tNot Appplicable\tLength of Picture Counter String: 8\t"
            "Invalid Length for Picture Counter !!!  Reset to Default Value (8)");

  auto refused = test::RunCli({"mask", "abc%L"});
  EXPECT_EQ(refused.exitCode, 1);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("Unfinished Left File Mask Found: %L ... Unable to Apply Renaming Mask !!!"),
            std::string::npos);

  EXPECT_EQ(test::RunCli({"mask"}).exitCode, 2);
  auto catalogue = test::RunCli({"catalogue"});
  EXPECT_EQ(test::Lines(catalogue.out).size(), 53u);
}

}  // namespace
}  // namespace lx
