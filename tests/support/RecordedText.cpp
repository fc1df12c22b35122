// The record helper: a record that differs fails with a line diff, and a
// rewrite fails too and is listed at the end of the run.

#include "support/RecordedText.h"

#include <unistd.h>

#include <cstdio>
#include <mutex>
#include <optional>
#include <system_error>

namespace testsupport {
// Named, not anonymous: this file shares a batch with tests whose own helpers
// may have the same short names.
namespace recorded {

namespace fs = std::filesystem;

// Myers' search gives up past this many edits: a diff of more says only how
// much changed, so a wholly different output still fails fast.
constexpr int kMaxEdits = 1000;

// Splits at '\n', and a final newline opens no further row: "a\nb\n" gives [a, b], while "a\nb"
// gives a and a marked b. Empty text gives no rows, so a missing record diffs as pure insertions.
std::vector<std::string> splitLines(const std::string& s)
{
    std::vector<std::string> out;
    size_t at = 0;
    while (at < s.size()) {
        const size_t end = s.find('\n', at);
        if (end == std::string::npos) {
            // A last line without its newline differs from the same line with one.
            out.push_back(s.substr(at) + "  (no newline at the end)");
            break;
        }
        out.push_back(s.substr(at, end - at));
        at = end + 1;
    }
    return out;
}

enum class Op : uint8_t { Same, Out, In };

// For In, a is the kept row the new line goes in front of; for Out, b is the matching place in
// now. hunkHeader relies on both when one side of a hunk is empty.
struct Edit {
    Op op;
    size_t a; // line of kept (Same, Out)
    size_t b; // line of now (Same, In)
};

// The shortest edit script from a[lo..ha) to b[lo..hb), or nothing past kMaxEdits.
std::optional<std::vector<Edit>> myers(const std::vector<std::string>& a, const std::vector<std::string>& b, size_t lo,
                                       size_t ha, size_t hb)
{
    const int n = static_cast<int>(ha - lo);
    const int m = static_cast<int>(hb - lo);
    // n + m edits always suffice (take out every row, put in every row), so only kMaxEdits can
    // make the search fail.
    const int limit = std::min(n + m, kMaxEdits);
    // Diagonals run from -limit to limit and their neighbours are read too, so the shift of limit
    // + 1 keeps every index within 0..2 * off.
    const int off = limit + 1;
    // v[off + k] is the furthest x reached on diagonal k = x - y. The zero at k = 1 lets round 0
    // start at x = 0.
    std::vector<int> v(static_cast<size_t>(2 * off + 1), 0);
    std::vector<std::vector<int>> trace;
    const auto same = [&](int x, int y) { return a[lo + static_cast<size_t>(x)] == b[lo + static_cast<size_t>(y)]; };
    int found = -1;
    for (int d = 0; d <= limit && found < 0; ++d) {
        // Step 2 keeps k at the parity of d. The round reads only neighbours of the other parity,
        // which it does not write, so updating v in place still sees the values of round d - 1.
        for (int k = -d; k <= d; k += 2) {
            // Reaches k either from k + 1 by putting a line in (x stays) or from k - 1 by taking
            // one out (x + 1), whichever got further. At the two outer diagonals only one
            // neighbour exists.
            int x = (k == -d || (k != d && v[static_cast<size_t>(off + k - 1)] < v[static_cast<size_t>(off + k + 1)]))
                        ? v[static_cast<size_t>(off + k + 1)]
                        : v[static_cast<size_t>(off + k - 1)] + 1;
            int y = x - k;
            while (x < n && y < m && same(x, y)) {
                ++x;
                ++y;
            }
            v[static_cast<size_t>(off + k)] = x;
            if (x >= n && y >= m)
                found = d;
        }
        // A copy per round is what the walk back needs: trace[d - 1] holds the values round d
        // chose from.
        trace.push_back(v);
    }
    if (found < 0)
        return std::nullopt;
    // Walks back from the end (n, m), repeating the choice of each round, so the edits come out
    // last first and are reversed below. The comparison here has to stay the same as in the
    // forward search.
    std::vector<Edit> edits;
    int x = n, y = m;
    for (int d = found; d > 0; --d) {
        const std::vector<int>& prev = trace[static_cast<size_t>(d - 1)];
        const int k = x - y;
        const bool down =
            k == -d || (k != d && prev[static_cast<size_t>(off + k - 1)] < prev[static_cast<size_t>(off + k + 1)]);
        const int prevK = down ? k + 1 : k - 1;
        const int prevX = prev[static_cast<size_t>(off + prevK)];
        const int prevY = prevX - prevK;
        // Undoes the run of equal lines that followed the edit. It stops once either coordinate
        // meets the previous point, which leaves exactly the one edit step to add.
        while (x > prevX && y > prevY) {
            --x;
            --y;
            edits.push_back({Op::Same, lo + static_cast<size_t>(x), lo + static_cast<size_t>(y)});
        }
        if (down)
            edits.push_back({Op::In, lo + static_cast<size_t>(prevX), lo + static_cast<size_t>(prevY)});
        else
            edits.push_back({Op::Out, lo + static_cast<size_t>(prevX), lo + static_cast<size_t>(prevY)});
        x = prevX;
        y = prevY;
    }
    while (x > 0 && y > 0) {
        --x;
        --y;
        edits.push_back({Op::Same, lo + static_cast<size_t>(x), lo + static_cast<size_t>(y)});
    }
    std::reverse(edits.begin(), edits.end());
    return edits;
}

// Every line of both, from the first to the last, as edits.
std::vector<Edit> editScript(const std::vector<std::string>& a, const std::vector<std::string>& b, bool& tooMany)
{
    // Trims equal rows at both ends so that the search sees only the middle. For kept [A, B, C]
    // and now [A, C], lo = 1, ha = 2 and hb = 1, which leaves B alone to be taken out.
    size_t lo = 0;
    while (lo < a.size() && lo < b.size() && a[lo] == b[lo])
        ++lo;
    size_t ha = a.size(), hb = b.size();
    // The bounds against lo stop a row from counting in both the head and the tail: kept [A] and
    // now [A, A] must still leave one line put in.
    while (ha > lo && hb > lo && a[ha - 1] == b[hb - 1]) {
        --ha;
        --hb;
    }
    std::vector<Edit> edits;
    for (size_t i = 0; i < lo; ++i)
        edits.push_back({Op::Same, i, i});
    tooMany = false;
    if (std::optional<std::vector<Edit>> middle = myers(a, b, lo, ha, hb)) {
        edits.insert(edits.end(), middle->begin(), middle->end());
    } else {
        // Without a matched middle, all its kept rows go out and then all its new rows come in, so
        // the script still covers both texts.
        tooMany = true;
        for (size_t i = lo; i < ha; ++i)
            edits.push_back({Op::Out, i, lo});
        for (size_t j = lo; j < hb; ++j)
            edits.push_back({Op::In, ha, j});
    }
    // Both tails have the same length, so testing i is enough to bound j.
    for (size_t i = ha, j = hb; i < a.size(); ++i, ++j)
        edits.push_back({Op::Same, i, j});
    return edits;
}

struct Hunk {
    size_t first, last; // edit indices, inclusive
};

// Groups edit indices, not line numbers. With context 3, changes at 10 and 17 share the hunk
// 7..20, while changes at 10 and 18 give 7..13 and 15..21, given enough rows after them.
std::vector<Hunk> hunksOf(const std::vector<Edit>& edits, int context)
{
    const size_t c = static_cast<size_t>(std::max(context, 0));
    std::vector<Hunk> hunks;
    for (size_t i = 0; i < edits.size(); ++i) {
        if (edits[i].op == Op::Same)
            continue;
        const size_t first = i >= c ? i - c : 0;
        // The bound moves along with last, so a chain of close changes grows into one hunk.
        size_t last = i;
        // Changes closer than two contexts apart share a hunk.
        for (size_t j = i + 1; j < edits.size() && j <= last + 2 * c + 1; ++j)
            if (edits[j].op != Op::Same)
                last = j;
        last = std::min(edits.size() - 1, last + c);
        if (!hunks.empty() && first <= hunks.back().last + 1)
            hunks.back().last = last;
        else
            hunks.push_back({first, last});
        i = last;
    }
    return hunks;
}

std::string hunkHeader(const std::vector<Edit>& edits, const Hunk& h)
{
    size_t outs = 0, ins = 0;
    for (size_t i = h.first; i <= h.last; ++i) {
        outs += edits[i].op != Op::In ? 1 : 0;
        ins += edits[i].op != Op::Out ? 1 : 0;
    }
    const Edit& e = edits[h.first];
    const size_t a = outs == 0 ? e.a : e.a + 1;
    const size_t b = ins == 0 ? e.b : e.b + 1;
    return "@@ -" + std::to_string(a) + "," + std::to_string(outs) + " +" + std::to_string(b) + "," +
           std::to_string(ins) + " @@\n";
}

// A function-local static is built on first use, so it is ready whatever the order of static
// initialisation. The mutex is not recursive: do not call rewrittenRecords() while holding it.
std::mutex& rewrittenMutex()
{
    static std::mutex m;
    return m;
}

// Guarded by rewrittenMutex().
std::vector<std::string>& rewrittenList()
{
    static std::vector<std::string> list;
    return list;
}

// Writes beside the target and renames over it, so a reader never meets a half-written record. The
// temporary file shares the folder because a rename does not cross file systems.
bool writeWhole(const fs::path& path, const std::string& text)
{
    std::error_code ec;
    // An error here is not looked at: if the folder is missing, opening the stream fails and the
    // check after the flush returns false.
    fs::create_directories(path.parent_path(), ec);
    const fs::path temp = path.string() + ".tmp" + std::to_string(::getpid());
    {
        // The inner block closes the stream before the rename.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        out << text;
        out.flush();
        if (!out)
            return false;
    }
    fs::rename(temp, path, ec);
    if (ec)
        fs::remove(temp, ec);
    return !ec;
}

// A changed row counts on both sides, as one taken out and one put in.
std::string counted(const std::vector<Edit>& edits)
{
    size_t outs = 0, ins = 0;
    for (const Edit& e : edits) {
        outs += e.op == Op::Out ? 1 : 0;
        ins += e.op == Op::In ? 1 : 0;
    }
    return std::to_string(outs) + " taken out, " + std::to_string(ins) + " put in";
}

// Only the exact value "1" asks for a rewrite; "0", "true" or an empty value does not.
bool rewriteAsked()
{
    const char* rewrite = std::getenv("TEVAK2_REWRITE_RECORDS");
    return rewrite != nullptr && std::string(rewrite) == "1";
}

// The last words of a rewriting run: what it rewrote, so that no rewrite is missed.
class RewriteList : public ::testing::EmptyTestEventListener {
public:
    void OnTestProgramEnd(const ::testing::UnitTest&) override
    {
        const std::vector<std::string> list = rewrittenRecords();
        // Tests may call expectMatchesRecordIn with rewrite set on their own, which fills the list
        // too; without the variable the run stays quiet about those.
        if (list.empty() || !rewriteAsked())
            return;
        std::printf("TEVAK2_REWRITE_RECORDS rewrote %zu record(s); read each diff before keeping it:\n", list.size());
        for (const std::string& path : list)
            std::printf("  %s\n", path.c_str());
        std::fflush(stdout);
    }
};

// The initialiser hooks the listener in before main runs. The listener list takes ownership of the
// object, so nothing here deletes it.
const bool kRewriteListInstalled = [] {
    ::testing::UnitTest::GetInstance()->listeners().Append(new RewriteList);
    return true;
}();

} // namespace recorded

// For kept "A\nB\nC\n" and now "A\nC\n" the result is "@@ -1,3 +1,2 @@", then "  A", "- B" and "
// C".
std::string recordDiff(const std::string& kept, const std::string& now, int context, size_t maxLines)
{
    if (kept == now)
        return {};
    const std::vector<std::string> a = recorded::splitLines(kept);
    const std::vector<std::string> b = recorded::splitLines(now);
    bool tooMany = false;
    const std::vector<recorded::Edit> edits = recorded::editScript(a, b, tooMany);
    std::string out;
    if (tooMany)
        out += "(more than " + std::to_string(recorded::kMaxEdits) +
               " lines differ: the rows from the first change on, whole)\n";
    size_t shown = 0, hidden = 0;
    for (const recorded::Hunk& h : recorded::hunksOf(edits, context)) {
        for (size_t i = h.first; i <= h.last; ++i) {
            // Past the limit the loop goes on only to count the changed rows left out; unchanged
            // ones are not counted. Hunk headers use up the limit as well.
            if (shown >= maxLines) {
                hidden += edits[i].op != recorded::Op::Same ? 1 : 0;
                continue;
            }
            if (i == h.first) {
                out += recorded::hunkHeader(edits, h);
                ++shown;
            }
            const recorded::Edit& e = edits[i];
            out += e.op == recorded::Op::Same  ? "  " + a[e.a]
                   : e.op == recorded::Op::Out ? "- " + a[e.a]
                                               : "+ " + b[e.b];
            out += "\n";
            ++shown;
        }
    }
    if (hidden > 0)
        out += "... and " + std::to_string(hidden) + " more changed line(s)\n";
    return out;
}

void expectMatchesRecordIn(const std::filesystem::path& dir, const std::string& name, const std::string& text,
                           bool rewrite)
{
    const std::filesystem::path path = dir / (name + ".txt");
    std::ifstream in(path, std::ios::binary);
    // Kept apart from the text, since a missing file and an empty one both leave kept empty;
    // otherwise an empty text would pass with no record.
    const bool exists = static_cast<bool>(in);
    std::string kept;
    if (exists) {
        std::stringstream all;
        all << in.rdbuf();
        kept = all.str();
    }
    if (exists && kept == text)
        return;
    const std::vector<std::string> keptLines = recorded::splitLines(kept);
    const std::vector<std::string> nowLines = recorded::splitLines(text);
    bool tooMany = false;
    // tooMany goes unused here because recordDiff works it out again and says so in its own text.
    const std::string change = recorded::counted(recorded::editScript(keptLines, nowLines, tooMany));
    const std::string diff = "--- kept " + path.string() + "\n+++ now\n" + recordDiff(kept, text);
    if (rewrite) {
        if (!recorded::writeWhole(path, text)) {
            ADD_FAILURE() << "could not write the record " << path.string();
            return;
        }
        {
            // Listed only after the write reported success. Tests may compare records on several
            // threads, hence the lock.
            std::lock_guard lock(recorded::rewrittenMutex());
            recorded::rewrittenList().push_back(path.string());
        }
        // A failure even though the write worked, so a rewriting run cannot come out green.
        ADD_FAILURE() << (exists ? "rewrote the record " : "wrote the new record ") << path.string() << " (" << change
                      << "); read the change before keeping it:\n"
                      << diff;
        return;
    }
    if (!exists) {
        ADD_FAILURE() << "no record " << path.string() << "; write it with TEVAK2_REWRITE_RECORDS=1 and read it";
        return;
    }
    ADD_FAILURE() << name << " differs from its record (" << keptLines.size() << " rows kept, " << nowLines.size()
                  << " now; " << change << "):\n"
                  << diff;
}

void expectMatchesRecord(const std::string& name, const std::string& text)
{
    expectMatchesRecordIn(std::filesystem::path(TEVAK2_TEST_DATA_DIR) / "records", name, text,
                          recorded::rewriteAsked());
}

// Returns a copy made under the lock, so the caller can go through it while other threads add to
// the list.
std::vector<std::string> rewrittenRecords()
{
    std::lock_guard lock(recorded::rewrittenMutex());
    return recorded::rewrittenList();
}

} // namespace testsupport
