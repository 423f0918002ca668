// The escaping of every text the site writes, the conversion to UTF-8, and
// the brace depths read from a work file.
#include <gtest/gtest.h>

#include "site/html_text.hpp"
#include "site/site_capture.hpp"

namespace quorix::site {
namespace {

struct EscapeCase {
    const char* text;
    const char* html;
};

TEST(SiteEscape, EveryMarkupByteBecomesText) {
    const EscapeCase cases[] = {
        {"plain_name", "plain_name"},
        {"a < b && c > d", "a &lt; b &amp;&amp; c &gt; d"},
        {"</script><script>alert(1)</script>", "&lt;/script&gt;&lt;script&gt;alert(1)&lt;/script&gt;"},
        {"<img src=x onerror=\"alert('x')\">", "&lt;img src=x onerror=&quot;alert(&#39;x&#39;)&quot;&gt;"},
        {"&amp; stays escaped", "&amp;amp; stays escaped"},
        {"tab\tkept", "tab\tkept"},
        {"nul\x01" "bell\x07", "nul\xE2\x90\x81" "bell\xE2\x90\x87"},
        {"del\x7F", "del\xE2\x90\xA1"},
        {"\xE6\x97\xA5\xE6\x9C\xAC", "\xE6\x97\xA5\xE6\x9C\xAC"},
    };
    for (const EscapeCase& c : cases) EXPECT_EQ(escape_html(c.text), c.html) << c.text;
    EXPECT_EQ(escape_html(std::string("a\0b", 3)), "a\xE2\x90\x80" "b");
}

TEST(SiteEscape, ScriptJsonCannotCloseItsElement) {
    EXPECT_EQ(script_json(R"({"a":"</script><!--"})"), R"({"a":"\u003c/script>\u003c!--"})");
}

TEST(SiteEscape, JsonStringCannotCloseItsElementNorItsQuotes) {
    std::string out;
    append_json_string(out, std::string("a\"b\\c</script>\n\x01\0", 17));
    EXPECT_EQ(out, R"("a\"b\\c\u003c/script>\u000a\u0001\u0000")");
}

TEST(SiteText, ShiftJisIsConvertedAndUtf8KeptOnlyWhenAsked) {
    const std::string sjis = "\x93\xfa\x96\x7b";  // 日本 in Shift-JIS
    const std::string utf8 = "\xE6\x97\xA5\xE6\x9C\xAC";
    EXPECT_EQ(site_text(sjis, false), utf8);
    EXPECT_EQ(site_text(sjis, true), utf8);  // not UTF-8: converted anyway
    EXPECT_EQ(site_text(utf8, true), utf8);
    EXPECT_NE(site_text(utf8, false), utf8);  // the classic run reads Shift-JIS
}

TEST(SiteText, AppendedEscapedAsConverted) {
    const std::string sjis = "<\x93\xfa\x96\x7b>";  // <日本> in Shift-JIS
    const std::string utf8 = "<\xE6\x97\xA5\xE6\x9C\xAC>";
    const std::string html = "&lt;\xE6\x97\xA5\xE6\x9C\xAC&gt;";
    for (const std::string& bytes : {sjis, utf8})
        for (bool keep : {false, true}) {
            std::string out = "before ";
            append_site_text(out, bytes, keep);
            EXPECT_EQ(out, "before " + escape_html(site_text(bytes, keep))) << bytes << keep;
        }
    std::string kept;
    append_site_text(kept, utf8, true);
    EXPECT_EQ(kept, html);
    std::string converted;
    append_site_text(converted, sjis, false);
    EXPECT_EQ(converted, html);
}

TEST(SiteCapture, BraceDepthBeforeEachLine) {
    // Comment text (before the comment-end mark, or a whole '#' line)
    // holds no braces; a stray '}' does not go below 0.
    const std::string work = "int f()\n{\n#{ comment text\n#{ text\xFF  if (x) {\n}\n}\n}\nint g;\n";
    EXPECT_EQ(brace_depths(work), (std::vector<int>{0, 0, 1, 1, 2, 1, 0, 0}));
}

}  // namespace
}  // namespace quorix::site
