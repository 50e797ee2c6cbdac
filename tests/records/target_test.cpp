#include "records/target.h"

#include <gtest/gtest.h>

namespace lutorix {
namespace {

TEST(TargetTest, KindOfTarget) {
  const struct {
    const char* target;
    TargetKind kind;
  } cases[] = {
      {"lots.sqlite", TargetKind::kSqlite},
      {"/var/lib/line/lots.sqlite", TargetKind::kSqlite},
      {"C:\\line\\lots.db", TargetKind::kSqlite},
      {"./host=x.sqlite", TargetKind::kSqlite},
      {"Host=x", TargetKind::kSqlite},  // libpq's keys are lower case
      {"", TargetKind::kSqlite},
      {"postgresql://line@db1/lots", TargetKind::kPostgresql},
      {"postgres://db1/lots", TargetKind::kPostgresql},
      {"host=db1 dbname=lots", TargetKind::kPostgresql},
      {"dbname = lots", TargetKind::kPostgresql},
      {"service=line", TargetKind::kPostgresql},
  };
  for (const auto& c : cases) EXPECT_EQ(KindOfTarget(c.target), c.kind) << c.target;
}

TEST(TargetTest, PasswordsAreMasked) {
  const struct {
    const char* text;
    const char* masked;
  } cases[] = {
      {"postgresql://line:s3cret@db1/lots", "postgresql://line:***@db1/lots"},
      {"postgresql://line:p@ss:w@db1:5432/lots", "postgresql://line:***@db1:5432/lots"},
      {"postgresql://line@db1:5432/lots", "postgresql://line@db1:5432/lots"},
      {"postgresql://db1:5432/lots?user=line&password=s3cret&sslmode=require",
       "postgresql://db1:5432/lots?user=line&password=***&sslmode=require"},
      {"host=db1 password=s3cret user=line", "host=db1 password=*** user=line"},
      {"host=db1 password = s3cret", "host=db1 password = ***"},
      {"host=db1 password='it\\'s a secret' user=line", "host=db1 password=*** user=line"},
      {"host=db1 sslpassword=key", "host=db1 sslpassword=***"},
      {"lutorix --lot in out --db postgresql://u:pw@h/d --jobs 2",
       "lutorix --lot in out --db postgresql://u:***@h/d --jobs 2"},
      {"lots.sqlite", "lots.sqlite"},
  };
  for (const auto& c : cases) EXPECT_EQ(MaskPasswords(c.text), c.masked) << c.text;
}

TEST(TargetTest, CommandLineTextQuotesAndMasks) {
  EXPECT_EQ(CommandLineText({"lutorix", "--lot", "lot 42", "out", "", "it's"}),
            "lutorix --lot 'lot 42' out '' 'it'\\''s'");
  EXPECT_EQ(CommandLineText({"lutorix", "--db", "host=db1 password=s3cret"}),
            "lutorix --db 'host=db1 password=***'");
}

}  // namespace
}  // namespace lutorix
