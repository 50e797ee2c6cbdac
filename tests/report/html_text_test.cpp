#include "report/html_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace lutorix {
namespace {

TEST(HtmlText, EscapesMarkupCharacters) {
  EXPECT_EQ(HtmlEscape("a<b>&\"c'd"), "a&lt;b&gt;&amp;&quot;c&#39;d");
  EXPECT_EQ(HtmlEscape("C:\\cal\\gm_1.ini"), "C:\\cal\\gm_1.ini");
}

TEST(HtmlText, FormatsNumbersForTables) {
  struct Case {
    double value;
    int decimals;
    const char* plain;
    const char* sign;
  };
  const Case cases[] = {
      {0.31274, 4, "0.3127", "+0.3127"},
      {-0.00004, 4, "0.0000", "0.0000"},  // no sign on a value that rounds to 0
      {-1.25, 1, "-1.2", "-1.2"},
      {6504.4, 0, "6504", "+6504"},
      {std::nan(""), 2, "&ndash;", "&ndash;"},
      {INFINITY, 0, "&infin;", "&infin;"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(FormatNumber(c.value, c.decimals), c.plain) << c.value;
    EXPECT_EQ(FormatSigned(c.value, c.decimals), c.sign) << c.value;
  }
}

}  // namespace
}  // namespace lutorix
