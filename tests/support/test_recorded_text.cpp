// The record helper itself: what a mismatch shows, and that a rewrite fails
// the test that made it and is listed.

#include "support/RecordedText.h"
#include "support/TempDir.h"

#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Each row's letter gives its number (a is 1, e is 5, j is 10), so the line numbers in the
// expected hunk headers can be checked by eye.
const char* const kTenRows = "a\nb\nc\nd\ne\nf\ng\nh\ni\nj\n";

TEST(RecordedText, ADiffShowsTheRowsThatChangedWhereTheyAre)
{
    // Both texts go in whole, newlines included, and the diff must match to the byte. An empty
    // diff stands for equal texts.
    struct Case {
        const char* what;
        std::string kept, now, diff;
    };
    // A header gives the first row and the row count on each side, with up to three unchanged rows
    // around a change. Changing row 5 shows rows 2 to 8, hence 2,7 on both sides; putting X in
    // after row 5 shows old rows 3 to 8, hence 3,6 against 3,7. An empty side is written 0,0.
    // "Apart" counts the rows between two changes: with six, the two contexts meet and the hunks
    // join; with seven, as between rows 1 and 9, row 5 is in neither context and the hunks split.
    const Case cases[] = {
        {"a row put in", kTenRows, "a\nb\nc\nd\ne\nX\nf\ng\nh\ni\nj\n",
         "@@ -3,6 +3,7 @@\n  c\n  d\n  e\n+ X\n  f\n  g\n  h\n"},
        {"a row taken out", kTenRows, "a\nb\nc\nd\nf\ng\nh\ni\nj\n",
         "@@ -2,7 +2,6 @@\n  b\n  c\n  d\n- e\n  f\n  g\n  h\n"},
        {"a row changed", kTenRows, "a\nb\nc\nd\nE\nf\ng\nh\ni\nj\n",
         "@@ -2,7 +2,7 @@\n  b\n  c\n  d\n- e\n+ E\n  f\n  g\n  h\n"},
        {"the first row changed", kTenRows, "A\nb\nc\nd\ne\nf\ng\nh\ni\nj\n",
         "@@ -1,4 +1,4 @@\n- a\n+ A\n  b\n  c\n  d\n"},
        {"the last row put in", "a\nb\n", "a\nb\nc\n", "@@ -1,2 +1,3 @@\n  a\n  b\n+ c\n"},
        {"the last newline lost", "a\nb\n", "a\nb", "@@ -1,2 +1,2 @@\n  a\n- b\n+ b  (no newline at the end)\n"},
        {"from nothing", "", "x\n", "@@ -0,0 +1,1 @@\n+ x\n"},
        {"to nothing", "x\ny\n", "", "@@ -1,2 +0,0 @@\n- x\n- y\n"},
        {"two changes near each other share a hunk", kTenRows, "a\nB\nc\nd\ne\nF\ng\nh\ni\nj\n",
         "@@ -1,9 +1,9 @@\n  a\n- b\n+ B\n  c\n  d\n  e\n- f\n+ F\n  g\n  h\n  i\n"},
        {"changes seven rows apart are two hunks", kTenRows, "A\nb\nc\nd\ne\nf\ng\nh\nI\nj\n",
         "@@ -1,4 +1,4 @@\n- a\n+ A\n  b\n  c\n  d\n@@ -6,5 +6,5 @@\n  f\n  g\n  h\n- i\n+ I\n  j\n"},
        {"changes six rows apart share a hunk", kTenRows, "A\nb\nc\nd\ne\nf\ng\nH\ni\nj\n",
         "@@ -1,10 +1,10 @@\n- a\n+ A\n  b\n  c\n  d\n  e\n  f\n  g\n- h\n+ H\n  i\n  j\n"},
        {"a row changed and the last taken out", "p\nq\nr\n", "z\nq\n", "@@ -1,3 +1,2 @@\n- p\n+ z\n  q\n- r\n"},
        {"the same", kTenRows, kTenRows, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(testsupport::recordDiff(c.kept, c.now), c.diff);
    }
    // Changes far apart are two hunks, each with its own context.
    std::string kept, now;
    // Row 3 has just two rows before it, so its hunk is cut to rows 1 to 6, while row 17 has its
    // full context, rows 14 to 20.
    for (int i = 1; i <= 20; ++i) {
        kept += "row " + std::to_string(i) + "\n";
        now += (i == 3 || i == 17 ? "new " : "row ") + std::to_string(i) + "\n";
    }
    EXPECT_EQ(testsupport::recordDiff(kept, now),
              "@@ -1,6 +1,6 @@\n  row 1\n  row 2\n- row 3\n+ new 3\n  row 4\n  row 5\n  row 6\n"
              "@@ -14,7 +14,7 @@\n  row 14\n  row 15\n  row 16\n- row 17\n+ new 17\n  row 18\n  row 19\n  row 20\n");
}

// However much changed, the diff stays within its lines and says what it left out.
TEST(RecordedText, ALargeDiffIsCutAndSaysHowMuchItLeftOut)
{
    std::string kept, now;
    // No row is common to both sides, so 3000 lines differ, well over the 1000 named in the note
    // expected below.
    for (int i = 0; i < 1500; ++i) {
        kept += "kept " + std::to_string(i) + "\n";
        now += "now " + std::to_string(i) + "\n";
    }
    const std::string diff = testsupport::recordDiff(kept, now, 3, 20);
    std::vector<std::string> lines;
    std::istringstream in(diff);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // The 20 passed above covers the hunk header and 19 rows; the opening note and the closing
    // count come on top, making 22. The rows left out are 3000 - 19 = 2981. A wrong size stops the
    // test before the fixed indexes are used.
    ASSERT_EQ(lines.size(), 22u) << diff;
    EXPECT_EQ(lines.front(), "(more than 1000 lines differ: the rows from the first change on, whole)");
    EXPECT_EQ(lines[1], "@@ -1,1500 +1,1500 @@");
    EXPECT_EQ(lines[2], "- kept 0");
    EXPECT_EQ(lines.back(), "... and 2981 more changed line(s)");
}

struct Reported {
    std::vector<std::string> failures;
    bool has(const std::string& part) const
    {
        // A part may lie anywhere in a message, so a check can pin one piece of it without
        // repeating the whole text.
        for (const std::string& f : failures)
            if (f.find(part) != std::string::npos)
                return true;
        return false;
    }
};

// The failures expectMatchesRecordIn reports, taken from it instead of failing this test.
Reported reportOf(const fs::path& dir, const std::string& name, const std::string& text, bool rewrite)
{
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // The inner block ends the interception before the results are read, so later failures
        // reach the real test again. Failures raised on another thread would not be collected.
        testsupport::expectMatchesRecordIn(dir, name, text, rewrite);
    }
    Reported r;
    for (int i = 0; i < results.size(); ++i)
        r.failures.push_back(results.GetTestPartResult(i).message());
    return r;
}

std::string contentsOf(const fs::path& path)
{
    // Binary mode keeps newlines as they are on disk. A file that can't be opened reads as an
    // empty string, the same as an empty file.
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(RecordedText, AMismatchFailsWithItsDiffAndLeavesTheRecord)
{
    const fs::path dir = testsupport::freshTempDir("tevak2-record-mismatch");
    // The temporary stream closes at the end of this statement, so the record is fully on disk
    // before the helper reads it.
    std::ofstream(dir / "rows.txt", std::ios::binary) << kTenRows;
    EXPECT_TRUE(reportOf(dir, "rows", kTenRows, false).failures.empty());

    // One changed row counts as one taken out and one put in, so both sides still have 10 rows.
    const Reported r = reportOf(dir, "rows", "a\nb\nc\nd\nE\nf\ng\nh\ni\nj\n", false);
    ASSERT_EQ(r.failures.size(), 1u);
    EXPECT_TRUE(r.has("rows differs from its record (10 rows kept, 10 now; 1 taken out, 1 put in)")) << r.failures[0];
    EXPECT_TRUE(r.has("--- kept " + (dir / "rows.txt").string() + "\n+++ now\n@@ -2,7 +2,7 @@\n")) << r.failures[0];
    EXPECT_TRUE(r.has("\n- e\n+ E\n")) << r.failures[0];
    EXPECT_EQ(contentsOf(dir / "rows.txt"), kTenRows);

    // Without rewrite, a missing record is a failure and must not be created; otherwise the next
    // run would find one and pass.
    const Reported missing = reportOf(dir, "absent", "x\n", false);
    ASSERT_EQ(missing.failures.size(), 1u);
    EXPECT_TRUE(missing.has("no record " + (dir / "absent.txt").string())) << missing.failures[0];
    EXPECT_FALSE(fs::exists(dir / "absent.txt"));
    fs::remove_all(dir);
}

// Rewriting writes the new rows, and the test that did it fails naming the
// file; a record that already holds the rows is left alone and passes.
TEST(RecordedText, ARewriteWritesTheRecordFailsAndIsListed)
{
    const fs::path dir = testsupport::freshTempDir("tevak2-record-rewrite");
    std::ofstream(dir / "rows.txt", std::ios::binary) << kTenRows;
    std::ofstream(dir / "same.txt", std::ios::binary) << kTenRows;
    // The list may already hold entries from earlier in this process, so the checks below count
    // from this size.
    const size_t listedBefore = testsupport::rewrittenRecords().size();
    const std::string changed = "a\nb\nc\nd\ne\nX\nf\ng\nh\ni\nj\n";

    // The rewrite updates the file and still reports one failure, with the diff against the old
    // rows.
    const Reported rewrote = reportOf(dir, "rows", changed, true);
    ASSERT_EQ(rewrote.failures.size(), 1u);
    EXPECT_TRUE(rewrote.has("rewrote the record " + (dir / "rows.txt").string() + " (0 taken out, 1 put in)"))
        << rewrote.failures[0];
    EXPECT_TRUE(rewrote.has("\n+ X\n")) << rewrote.failures[0];
    EXPECT_EQ(contentsOf(dir / "rows.txt"), changed);

    const Reported wrote = reportOf(dir, "fresh", "new\n", true);
    ASSERT_EQ(wrote.failures.size(), 1u);
    EXPECT_TRUE(wrote.has("wrote the new record " + (dir / "fresh.txt").string())) << wrote.failures[0];
    EXPECT_EQ(contentsOf(dir / "fresh.txt"), "new\n");

    // Rewrite is on here too, but equal text gives no failure.
    EXPECT_TRUE(reportOf(dir, "same", kTenRows, true).failures.empty());
    EXPECT_EQ(contentsOf(dir / "same.txt"), kTenRows);

    const std::vector<std::string> listed = testsupport::rewrittenRecords();
    // Just two entries are added, in the order written: the changed record and the new one. The
    // unchanged record must not be listed.
    ASSERT_EQ(listed.size(), listedBefore + 2);
    EXPECT_EQ(listed[listedBefore], (dir / "rows.txt").string());
    EXPECT_EQ(listed[listedBefore + 1], (dir / "fresh.txt").string());
    fs::remove_all(dir);
}

} // namespace
