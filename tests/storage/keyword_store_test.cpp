/*
 * Exercises the keyword, typed-text and picture-counter stores and their free helpers. Most tests
 * use StoreTest, whose SetUp must pass the start-up check, so each starts from a fresh database in
 * which keywords 1 and 2 already exist. Masks are added through masks_ only to see which keywords
 * they refer to. DatabaseKeywordSource is read over the same connection, and the picture counter
 * is kept in a SettingsStore in its own temporary folder.
 */
#include "storage/keyword_store.h"

#include <gtest/gtest.h>

#include "base/log.h"
#include "scripted_prompts.h"
#include "storage/database.h"
#include "storage/database_keyword_source.h"
#include "storage/mask_store.h"
#include "storage/picture_counter.h"
#include "storage/settings_store.h"
#include "storage/typed_text_store.h"
#include "store_world.h"
#include "temp_dir.h"

namespace lx {
namespace {

// A fresh database made by the start-up check.
class StoreTest : public test::StoreWorld {
 protected:
  void SetUp() override { ASSERT_TRUE(Check()); }
};

// which selects the element kind: 0 only %K<n>, 1 only %KA<n>, 2 either. The digits must form the
// whole number, so %K123 is not 12 while %K012 is; %KI12, text without % and a bare %K match
// nothing.
TEST(MaskUsesKeyword, FindsExactlyTheElementsNamingTheId) {
  struct Case {
    const char* mask;
    int id;
    int which;
    bool uses;
  };
  const Case cases[] = {
      {"%Y%K12", 12, 0, true},    {"%Y%K12", 1, 2, false},    {"%Y%K12", 123, 2, false},  {"%K123_%C", 12, 2, false},
      {"%KA12-%d", 12, 1, true},  {"%KA12-%d", 12, 0, false}, {"%KA12-%d", 12, 2, true},  {"%K12", 12, 1, false},
      {"%KI12", 12, 2, false},    {"x%K3_%KA4", 4, 2, true},  {"x%K3_%KA4", 3, 1, false}, {"%K012", 12, 0, true},
      {"K12 AK12", 12, 2, false}, {"%K", 0, 2, false},        {"%C4%K7%", 7, 2, true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MaskUsesKeyword(c.mask, c.id, c.which), c.uses) << c.mask << " id " << c.id << " which " << c.which;
}

// Text and abbreviation are trimmed, so "  Holiday " is stored as Holiday under id 3. An active
// text returns AlreadyActive whatever the abbreviation, a blank one EmptyText, and a second delete
// of one id NotFound.
TEST_F(StoreTest, AddReactivateModifyAndDeleteKeywords) {
  int id = 0;
  EXPECT_EQ(keywords_.AddKeyword("  Holiday ", " Hol ", &id), KeywordResult::Added);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(keywords_.AddKeyword("O'Brien", "O'B", &id), KeywordResult::Added);
  EXPECT_EQ(id, 4);
  EXPECT_EQ(keywords_.AddKeyword("Holiday", "Other", &id), KeywordResult::AlreadyActive);
  EXPECT_EQ(keywords_.AddKeyword(" ", "x"), KeywordResult::EmptyText);

  EXPECT_EQ(keywords_.DeleteKeyword(3), KeywordResult::Deleted);
  EXPECT_EQ(keywords_.DeleteKeyword(3), KeywordResult::NotFound);
  // The deleted row comes back with its old id and its old abbreviation.
  EXPECT_EQ(keywords_.AddKeyword("Holiday", "New", &id), KeywordResult::Reactivated);
  EXPECT_EQ(id, 3);
  EXPECT_EQ(keywords_.FindKeyword(3)->abbreviation, "Hol");

  EXPECT_EQ(keywords_.ModifyKeyword(4, "O'Neil", "O'N"), KeywordResult::Modified);
  EXPECT_EQ(keywords_.FindKeyword(4)->keyword, "O'Neil");
  EXPECT_EQ(keywords_.ModifyKeyword(4, "Holiday", "H"), KeywordResult::Failed);  // unique keyword text
  EXPECT_EQ(keywords_.ModifyKeyword(99, "a", "b"), KeywordResult::NotFound);

  for (int protectedId : {1, 2}) {
    EXPECT_EQ(keywords_.ModifyKeyword(protectedId, "a", "b"), KeywordResult::Protected);
    EXPECT_EQ(keywords_.DeleteKeyword(protectedId), KeywordResult::Protected);
  }

  SqlTable t;
  // Four rows: the two built-in keywords plus 3 and 4, ordered by text so "Empty Keyword" comes
  // first.
  EXPECT_EQ(keywords_.FillKeywordList(t, 1), 4);
  EXPECT_EQ(t.headers, (std::vector<std::string>{"Keyword Id", "Keyword", "Abbr. Keyword"}));
  EXPECT_EQ(t.rows[0][1], "Empty Keyword");  // sorted by keyword text
  EXPECT_EQ(t.rows[1][1], "Holiday");
  EXPECT_EQ(keywords_.ActiveKeywords().size(), 4u);
}

// IsChangeable is false below 1 and for the protected 1 and 2, and true for any higher id even if
// unstored: id + 1 passes the rule yet Modify reports NotFound.
TEST_F(StoreTest, OnlyRealUnprotectedKeywordsAreChangeable) {
  // The editor enables Modify and Delete by this rule; the store refuses the same ids.
  int id = 0;
  ASSERT_EQ(keywords_.AddKeyword("Holiday", "Hol", &id), KeywordResult::Added);
  struct Case {
    int id;
    bool changeable;
    KeywordResult modify;
  };
  const Case cases[] = {
      {-1, false, KeywordResult::NotFound}, {0, false, KeywordResult::NotFound},  {1, false, KeywordResult::Protected},
      {2, false, KeywordResult::Protected}, {id, true, KeywordResult::Modified}, {id + 1, true, KeywordResult::NotFound},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(KeywordStore::IsChangeable(c.id), c.changeable) << c.id;
    EXPECT_EQ(keywords_.ModifyKeyword(c.id, "Trip", "Trp"), c.modify) << c.id;
  }
}

// The loop makes ids 4 to 12 so that 12 is a real keyword. Counting for 12 finds %Y%K12 and
// %Y%KA12_%C but not %Y%K123; id 1 finds %K1_%Y; id 3 finds none.
TEST_F(StoreTest, MasksUsingAKeywordForTheConfirmation) {
  ASSERT_EQ(keywords_.AddKeyword("Trip", "T"), KeywordResult::Added);  // id 3
  for (int i = 4; i <= 12; ++i) keywords_.AddKeyword("k" + std::to_string(i), "a");
  EXPECT_EQ(keywords_.CountMasksUsingKeyword(12), 0);

  masks_.AddMask("%Y%K12", "uses 12");
  masks_.AddMask("%Y%KA12_%C", "abbreviation of 12");
  masks_.AddMask("%Y%K123", "uses 123");
  masks_.AddMask("%K1_%Y", "uses 1");
  EXPECT_EQ(keywords_.CountMasksUsingKeyword(12), 2);
  EXPECT_EQ(keywords_.CountMasksUsingKeyword(1), 1);
  EXPECT_EQ(keywords_.CountMasksUsingKeyword(3), 0);

  SqlTable withKeyword, withAbbreviation;
  // Uses are split by kind, plain %K12 into the first table and %KA12 into the second; column 1
  // holds the mask text.
  keywords_.MasksUsingKeyword(12, withKeyword, withAbbreviation);
  ASSERT_EQ(withKeyword.rows.size(), 1u);
  EXPECT_EQ(withKeyword.rows[0][1], "%Y%K12");
  ASSERT_EQ(withAbbreviation.rows.size(), 1u);
  EXPECT_EQ(withAbbreviation.rows[0][1], "%Y%KA12_%C");
}

// Active ids give their text or abbreviation; unknown or deleted ids, and a source over a CSQLite
// with no path, give "Undefined". The shared connection is closed again after a lookup.
TEST_F(StoreTest, KeywordSourceReadsActiveKeywordsOnly) {
  keywords_.AddKeyword("Holiday", "Hol");
  DatabaseKeywordSource source(sql_);
  EXPECT_EQ(source.Keyword(3), "Holiday");
  EXPECT_EQ(source.KeywordAbbreviation(3), "Hol");
  EXPECT_EQ(source.Keyword(1), "Quorin Lorvexandrin");
  EXPECT_EQ(source.Keyword(999), "Undefined");
  keywords_.DeleteKeyword(3);
  EXPECT_EQ(source.Keyword(3), "Undefined");
  EXPECT_FALSE(sql_.IsOpen());

  CSQLite none;
  DatabaseKeywordSource without(none);
  EXPECT_EQ(without.KeywordAbbreviation(1), "Undefined");
}

// The UPDATE backdates the stored row; it still reads 2001-01-01 after the second AddText, so
// adding an existing text keeps the first entry's time and a single row. The time column has 19
// characters: date, space, time.
TEST_F(StoreTest, TypedTextHistoryKeepsTheFirstEntry) {
  EXPECT_EQ(texts_.AddText("Trip to 'Rome'"), kSqlExecuted);
  ASSERT_EQ(sql_.ExecuteSQL("UPDATE KbdEntry SET KbdEntry_Date = '2001-01-01'", true, true), kSqlExecuted);
  EXPECT_EQ(texts_.AddText("Trip to 'Rome'"), kSqlExecuted);
  EXPECT_EQ(texts_.AddText("Another"), kSqlExecuted);

  SqlTable t;
  EXPECT_EQ(texts_.FillHistory(t, 1), 2);
  EXPECT_EQ(t.headers, (std::vector<std::string>{"Text Id", "Text Entry", "Date & Time"}));
  EXPECT_EQ(t.rows[0][1], "Another");
  EXPECT_EQ(t.rows[1][1], "Trip to 'Rome'");
  EXPECT_EQ(t.rows[1][2].substr(0, 11), "2001-01-01 ");
  EXPECT_EQ(t.rows[1][2].size(), 19u);

  EXPECT_EQ(texts_.CountText("Trip to 'Rome'"), 1);
  EXPECT_EQ(texts_.DeleteText("Trip to 'Rome'"), kSqlExecuted);
  EXPECT_EQ(texts_.CountText("Trip to 'Rome'"), 0);

  EXPECT_FALSE(IsConfirmableTypedText(""));
  EXPECT_FALSE(IsConfirmableTypedText("Type In Free Text Here"));
  EXPECT_FALSE(IsConfirmableTypedText("Type In Free Text Here or Select a Text from Data Entry List"));
  EXPECT_TRUE(IsConfirmableTypedText("Rome"));
}

// The info text names the stored value plus one, so 41 gives "the number 42"; the warning for 100
// ends with "the number 101" after a fixed opening sentence.
TEST(PictureCounter, StoredValueAndDialogTexts) {
  test::TempDir config;
  SettingsStore settings(config.Path());
  SetPictureCounter(settings, 70000);
  EXPECT_EQ(GetPictureCounter(settings), 70000u);
  EXPECT_EQ(PictureCounterInfoText(41).substr(PictureCounterInfoText(41).size() - 13), "the number 42");
  std::string warning = PictureCounterWarningText(100);
  EXPECT_EQ(warning.substr(warning.size() - 14), "the number 101");
  EXPECT_EQ(warning.rfind("Setting Next Value for Picture Counter will break the automatic sequence of counter "
                          "incrementation.Please note",
                          0),
            0u);
}

// Only plain decimal digits are taken: "0042" is 42 and 2147483647 is kMaxPictureCounter, while
// one more, an empty text, a sign, a leading space, a trailing letter or a 20-digit overflow give
// nullopt.
TEST(PictureCounter, TypedValuesTakeOnlyWhatTheCounterHolds) {
  struct Case {
    const char* text;
    std::optional<std::uint32_t> value;
  };
  const Case cases[] = {
      {"0", 0u},        {"0042", 42u},          {"2147483647", kMaxPictureCounter}, {"2147483648", std::nullopt},
      {"", std::nullopt}, {"-1", std::nullopt}, {"+5", std::nullopt},               {" 5", std::nullopt},
      {"5x", std::nullopt}, {"99999999999999999999", std::nullopt},
  };
  for (const Case& c : cases) EXPECT_EQ(ParsePictureCounter(c.text), c.value) << '"' << c.text << '"';
}

}  // namespace
}  // namespace lx
