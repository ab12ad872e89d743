/*
 * Tests the RTF helpers: BuildRtfDocument wraps a fragment into a full document, and
 * RtfToPlainText and RtfToHtml read it back as text or styled HTML. RtfEscape goes the other way
 * and protects text before it is put into RTF. Broken, truncated or non-RTF input must still come
 * out as text.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "base/rich_text.h"

namespace lx {
namespace {

// The path group holds the RTF-escaped text a\\b\{1\}, which must read back as a\b{1}.
const char* kDeleteRequest =
    "{\\f1\\cb5\\cf5\\b Request to Delete File } \\par\\par File Path: {\\b /photos/a\\\\b\\{1\\}.jpg} "
    "\\par \\par {\\f1 \\b Please Confirm that you want to Delete this File} \\par\\par\\par}";

TEST(RichText, PlainTextKeepsTheWordsAndTheParagraphs) {
  // Each \par becomes a newline and the spaces around it are dropped, so \par\par gives the blank
  // line between paragraphs. The three closing \par still end in a single newline.
  std::string text = RtfToPlainText(BuildRtfDocument(kDeleteRequest));
  EXPECT_EQ(text,
            "Request to Delete File\n\nFile Path: /photos/a\\b{1}.jpg\n\nPlease Confirm that you want to Delete this "
            "File\n");
}

TEST(RichText, HtmlShowsBoldColoursAndEscapes) {
  std::string html = RtfToHtml(BuildRtfDocument("{\\cf5\\b Error <1>} \\par plain & {\\cf2 blue}"));
  // The colour table added by BuildRtfDocument maps \cf5 to #ff0000 and \cf2 to #0000ff. The < and
  // > in the text are escaped.
  EXPECT_NE(html.find("font-weight:bold;color:#ff0000;\">Error &lt;1&gt;"), std::string::npos) << html;
  EXPECT_NE(html.find("<br>"), std::string::npos);
  EXPECT_NE(html.find("plain &amp; "), std::string::npos);
  EXPECT_NE(html.find("color:#0000ff;\">blue"), std::string::npos);
  // The colour table is read for its colours but never shown as text.
  EXPECT_EQ(html.find("colortbl"), std::string::npos);
  EXPECT_EQ(html.find("red255"), std::string::npos);
}

TEST(RichText, TabsFontSizesAndBrokenInputAreHandled) {
  // Tabs and the space between them are kept, the space before the closing brace is dropped, and a
  // final newline is added.
  EXPECT_EQ(RtfToPlainText("{\\f1 \\b \t \t OR }"), "\t \t OR\n");
  // \fs counts half-points, so 18 becomes 9pt.
  EXPECT_NE(RtfToHtml("{\\fs18 small}").find("font-size:9pt"), std::string::npos);
  // Not RTF at all, or cut in the middle: shown as text, never a crash.
  EXPECT_EQ(RtfToPlainText("just text"), "just text\n");
  // An unclosed group that ends on a lone backslash still yields its words.
  EXPECT_EQ(RtfToPlainText("{\\b unclosed \\"), "unclosed\n");
  EXPECT_EQ(RtfToPlainText("}}} {{{"), "\n");
  // Backslashes are doubled and braces get a backslash.
  EXPECT_EQ(RtfEscape("C:\\a{b}"), "C:\\\\a\\{b\\}");
}

// Found by fuzzing: a colour value of many digits overflowed while it was read.
TEST(RichText, ColourTableNumbersOfAnyLengthAreHeldAt255) {
  // Each colour component is capped at 255 while it is read: red and blue overflow to ff, green
  // stays 00, giving #ff00ff.
  std::string html = RtfToHtml("{\\rtf1{\\colortbl;\\red99999999999999999999\\green0\\blue1111111111111;}{\\cf1 x}}");
  EXPECT_NE(html.find("color:#ff00ff;\">x"), std::string::npos) << html;

  // The stored fuzz finding is replayed through both readers; the test passes if neither crashes.
  std::ifstream in(LX_TEST_SOURCE_DIR "/fuzz/corpus/rtf/crash-colour-table-number-overflow", std::ios::binary);
  ASSERT_TRUE(in);
  std::stringstream finding;
  finding << in.rdbuf();
  RtfToHtml(finding.str());
  RtfToPlainText(finding.str());
}

}  // namespace
}  // namespace lx
