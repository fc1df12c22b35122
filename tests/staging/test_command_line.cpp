// A player's command line: the usage, what is warned about as the game starts or a tool runs, and what the network checks refuse.

#include "server/Args.h"
#include "staging/RunModes.h"

#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using namespace tevak2;
namespace fs = std::filesystem;

namespace {

// Runs command lines through the same two entry points in turn, runModeOption and then
// readCommandLine, inside the test process, and compares the status, standard output and standard
// error with expected text. One helper builds argv, captures both streams and returns them with
// the parsed Args; the tests are mostly tables of words fed to it one row at a time. A mode's own
// status comes back as it is, while a line that would start the game stops after its warnings are
// printed. The suite counter is shared by the runs, so a test that reads it sets it back to zero
// first. Tests that write pictures work in a temporary folder and remove it at the end.
int gCommandLineSuiteRuns = 0;

// Takes the place of the self-check suites: it runs nothing, counts the call and reports success,
// so a line that reaches the suites shows up in the counter.
int fakeSuitesForCommandLine(const char*)
{
    ++gCommandLineSuiteRuns;
    return 0;
}

// Negative so that it can't be mistaken for a status the tables expect from a tool or a refusal,
// which are 0, 1 and 2.
constexpr int kCommandLineStartsGame = -1;

// The status keeps its default only when neither a mode nor an answer has set it. In the other
// outcomes args stays default-constructed and says nothing about the words.
struct CommandLineOutcome {
    int status = kCommandLineStartsGame;
    std::string out;
    std::string err;
    tevak2::Args args; // of a run that starts the game
};

// What main does with the words, up to the start of the game.
CommandLineOutcome runTevak2CommandLine(const std::vector<std::string>& words)
{
    // The program name fills argv[0], as it does for a real start, so the words under test begin
    // at index 1.
    std::vector<std::string> text{"tevak2"};
    text.insert(text.end(), words.begin(), words.end());
    std::vector<char*> argv;
    // The pointers lead into the strings of text, so text must be complete before this loop and
    // outlive argv: adding a word later could move the strings and leave the pointers dangling.
    // The loop variable is a non-const reference because argv needs writable characters and must
    // not point at a copy.
    for (std::string& w : text)
        argv.push_back(w.data());
    // A C argument vector ends with a null pointer at argv[argc]. The count below is taken from
    // text, not from argv, so this entry is not counted as a word.
    argv.push_back(nullptr);
    const int argc = static_cast<int>(text.size());

    CommandLineOutcome outcome;
    // Capture begins before any option is looked at, so output of a tool and a warning are both
    // caught. GoogleTest allows one capture per stream at a time, so both must be closed again
    // before the next run.
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    SelfCheckRunners runners;
    runners.all = fakeSuitesForCommandLine;
    // The modes are asked first. A value means a mode took the line and this is its exit status,
    // as with "--soak soon", which gives 2; an empty optional hands the same words on to the
    // game's parser.
    if (const std::optional<int> mode = runModeOption(argc, argv.data(), runners)) {
        outcome.status = *mode;
    } else {
        const CommandLine line = readCommandLine(argc, argv.data());
        // Only a Run verdict yields arguments and warnings, and it leaves the status at the
        // default. Another verdict is answered on the spot, and the status of that answer is kept.
        if (line.verdict == CommandLineVerdict::Run) {
            outcome.args = line.args;
            warnAboutCommandLine(line);
        } else
            outcome.status = answerCommandLine(line);
    }
    // Pushes text still held in the C output buffer into the capture before it is read back.
    std::fflush(stdout);
    outcome.out = testing::internal::GetCapturedStdout();
    outcome.err = testing::internal::GetCapturedStderr();
    return outcome;
}

// The first word of every option line of the usage.
std::vector<std::string> usageOptionNames(const std::string& usage)
{
    // Names are kept in the order of the usage and repeats are not dropped, because the help test
    // checks both the order and that no name appears twice.
    std::vector<std::string> names;
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) {
        // The search is limited to position 0, so only lines that begin with two spaces and two
        // dashes count. For a line starting "  --rd WHOLE", the next space is at 6, so 4
        // characters from position 2 give "--rd". With no space after the name, the length becomes
        // huge and substr stops at the end of the line.
        if (line.rfind("  --", 0) == 0)
            names.push_back(line.substr(2, line.find(' ', 2) - 2));
    }
    return names;
}

// A value of the kind the usage line names.
std::vector<std::string> usageSampleValueFor(const std::string& usageLine)
{
    // The first match wins, so the order matters when a line holds several shapes. The leading
    // space ties a shape to the start of a word: " PORT" is not found in "[PORT]" or "HOST:PORT".
    // A shape ending in a bar recognises a list of choices by its first choice. Each value is a
    // single argument, even "scale 2" with its space.
    const std::pair<const char*, const char*> shapes[] = {
        {" ADDRESS", "host.test"}, {" WHOLE", "1"},     {" PORT", "4000"},          {" UNSIGNED", "7"},
        {" NUMBER", "0.5"},        {" TEXT", "x"},      {" PATH", "x.png"},         {" DIMENSION", "inferno"},
        {" ATTRIBUTE", "scale 2"},   {" ribbonmenu|", "orbital"}, {" fast|", "fancy"}, {" gl|", "gl"}, {" high|", "high"},
        {" INVITE", "ABCDEFGHJKMN"}, {" ps|", "ps"}, {" first|", "first"},
    };
    for (const auto& [shape, value] : shapes) {
        // The whole line is searched, its description included, so a shape word written there as a
        // separate word would count too.
        if (usageLine.find(shape) != std::string::npos)
            return {value};
    }
    // An option without a known shape is treated as a plain switch and gets no value.
    return {};
}

} // namespace

TEST(CommandLine, EachWrongCommandLineIsWarnedAboutOrItsToolRefused)
{
    const fs::path folder = testsupport::freshTempDir("tevak2_command_line");
    const std::string shot = (folder / "shot.png").string();
    // The subfolder is never created, which is what brings out the warning about the missing
    // folder.
    const std::string lostShot = (folder / "no-such-folder" / "shot.png").string();
    struct Case {
        std::vector<std::string> words;
        int status; // kCommandLineStartsGame: the game would start
        std::string message; // on standard error: a warning, or the refusal before the usage
    };
    const Case cases[] = {
        {{"--bogus"}, kCommandLineStartsGame, "[warn]  unknown option --bogus: ignored\n"},
        {{"--mute", "bogus"}, kCommandLineStartsGame, "[warn]  unknown argument bogus: ignored\n"},
        {{"--frames", "-1", "--screenshot", shot}, kCommandLineStartsGame, "[warn]  --frames -1: expected a whole number of 0 or more\n"},
        {{"--bench", "0"}, kCommandLineStartsGame, "[warn]  --bench 0: expected a whole number of 1 or more\n"},
        {{"--pacing", "abc"}, kCommandLineStartsGame, "[warn]  --pacing abc: expected a whole number\n"},
        {{"--pacing", "12x"}, kCommandLineStartsGame, "[warn]  --pacing 12x: expected a whole number\n"},
        {{"--frames", "99999999999"}, kCommandLineStartsGame, "[warn]  --frames 99999999999: expected a whole number of 0 or more\n"},
        {{"--server-seed", "abc"}, kCommandLineStartsGame, "[warn]  --server-seed abc: expected an unsigned whole number\n"},
        {{"--server-seed", "-5"}, kCommandLineStartsGame, "[warn]  --server-seed -5: expected an unsigned whole number\n"},
        {{"--time", "nan"}, kCommandLineStartsGame, "[warn]  --time nan: expected a finite number\n"},
        {{"--timespeed", "inf"}, kCommandLineStartsGame, "[warn]  --timespeed inf: expected a finite number\n"},
        {{"--dim", "99"}, kCommandLineStartsGame, "[warn]  --dim 99: expected a dimension name (inferno, end, second,"},
        {{"--host", "70000"}, kCommandLineStartsGame, "[warn]  --host 70000: expected a port number from 1 to 65535\n"},
        {{"--host", "65536"}, kCommandLineStartsGame, "[warn]  --host 65536: expected a port number from 1 to 65535\n"},
        {{"--join", "10.0.0.5", "0"}, kCommandLineStartsGame, "[warn]  --join 10.0.0.5 0: expected a port number from 1 to 65535\n"},
        {{"--join", "10.0.0.5", "-7"}, kCommandLineStartsGame, "[warn]  unknown option -7: ignored\n"},
        {{"--rd"}, kCommandLineStartsGame, "[warn]  --rd needs a value: --rd WHOLE (3-64); ignored\n"},
        {{"--screenshot", lostShot}, kCommandLineStartsGame,
         "[warn]  --screenshot " + lostShot + ": the folder " + (folder / "no-such-folder").string() +
             " does not exist; the picture will not be written\n"},
        {{"--screenshot", ""}, kCommandLineStartsGame, "[warn]  --screenshot : expected a path, not an empty one\n"},
        {{"--screenshot", folder.string()}, kCommandLineStartsGame, "[warn]  --screenshot " + folder.string() + ": is a folder, not a file name; the picture will not be written\n"},
        {{"--timespeed", "-5"}, kCommandLineStartsGame, "[warn]  --timespeed -5: expected a finite number of 0 or more\n"},
        // Values the options clamp, or read in a way of their own, still start the game.
        {{"--timespeed", "0"}, kCommandLineStartsGame, ""},
        {{"--rd", "-5"}, kCommandLineStartsGame, "[warn]  --rd -5: expected a whole number of 1 or more\n"},
        {{"--rd", "0"}, kCommandLineStartsGame, "[warn]  --rd 0: expected a whole number of 1 or more\n"},
        {{"--preset", "bogus"}, kCommandLineStartsGame, "[warn]  --preset bogus: expected a graphics preset (fast, fancy, potato or custom)\n"},
        {{"--hp", "-5"}, kCommandLineStartsGame, "[warn]  --hp -5: expected a whole number of 0 or more\n"},
        {{"--join", ""}, kCommandLineStartsGame, "[warn]  --join : expected a host address, not an empty one\n"},
        {{"--join", "", "4000"}, kCommandLineStartsGame, "[warn]  --join : expected a host address, not an empty one\n"},
        {{"--invite", ""}, kCommandLineStartsGame, "[warn]  --invite : not an invite (a link, HOST:PORT#CODE or a 12-symbol code)\n"},
        {{"--invite", "%%%garbage"}, kCommandLineStartsGame,
         "[warn]  --invite %%%garbage: not an invite (a link, HOST:PORT#CODE or a 12-symbol code)\n"},
        {{"--invite", "tevak2://join/ABCDEFGHJKMN"}, kCommandLineStartsGame, ""},
        {{"--invite", "relay.test:4000#ABCDEFGHJKMN"}, kCommandLineStartsGame, ""},
        {{"--jadetut", "-2"}, kCommandLineStartsGame, "[warn]  --jadetut -2: expected a whole number of 0 or more\n"},
        {{"--dedicated", "--mute"}, kCommandLineStartsGame,
         "[warn]  --dedicated hosts nothing by itself: add --host [PORT] or --host-relay ENDPOINT\n"},
        {{"--dedicated", "--join", "host.test"}, kCommandLineStartsGame,
         "[warn]  --dedicated hosts nothing by itself: add --host [PORT] or --host-relay ENDPOINT\n"},
        {{"--host-relay", ""}, kCommandLineStartsGame, "[warn]  --host-relay : expected a value, not an empty one\n"},
        {{"--preset", "potato"}, kCommandLineStartsGame, ""},
        {{"--hp", "0"}, kCommandLineStartsGame, ""},
        {{"--time", "-2"}, kCommandLineStartsGame, ""},
        {{"--dim", "the_second"}, kCommandLineStartsGame, ""},
        {{"--boot", "Blank Room"}, kCommandLineStartsGame, ""},
        {{"--boot", "random"}, kCommandLineStartsGame, ""},
        {{"--screenshot", shot, "--frames", "0"}, kCommandLineStartsGame, ""},
        {{"--host", "--dedicated"}, kCommandLineStartsGame, ""},
        {{"--portal-ocean", "--mute"}, kCommandLineStartsGame, ""},
        {{"https://play.test/j/ABCD%20EFGH%20JKMN"}, kCommandLineStartsGame, ""},
        {{"https://play.test/j/ABC%20D"}, kCommandLineStartsGame, "[warn]  https://play.test/j/ABC%20D: not an invite link (https://HOST/j/CODE); the online play page says so\n"},
        {{"%%%garbage"}, kCommandLineStartsGame, "[warn]  unknown argument %%%garbage: ignored\n"},
        {{"--attribute", "bogus"}, kCommandLineStartsGame, "[warn]  --attribute bogus: unknown attribute bogus\n"},
        {{"--attribute", "bogus 3"}, kCommandLineStartsGame, "[warn]  --attribute bogus 3: unknown attribute bogus\n"},
        {{"--attribute", ""}, kCommandLineStartsGame, "[warn]  --attribute : expected an attribute name\n"},
        {{"--attribute", "gravity 0.5"}, kCommandLineStartsGame, ""},
        {{"--attribute", "list"}, kCommandLineStartsGame, ""},
        {{"--max-players", "many"}, kCommandLineStartsGame, "[warn]  --max-players many: expected a whole number\n"},
        {{"--text-scale", "big"}, kCommandLineStartsGame, "[warn]  --text-scale big: expected a finite number\n"},
        {{"tevak2://garbage"}, kCommandLineStartsGame, "[warn]  tevak2://garbage: not an invite link (tevak2://join/CODE); the online play page says so\n"},
        {{"tevak2://join/"}, kCommandLineStartsGame, "[warn]  tevak2://join/: not an invite link (tevak2://join/CODE); the online play page says so\n"},
        {{"tevak2://join/ABCDEFGHJKLM"}, kCommandLineStartsGame, ""},
        {{"https://play.test/j/ABCDEFGHJKMN", "https://play.test/j/ABCDEFGHJKMP"}, kCommandLineStartsGame,
         "[warn]  two invite links, https://play.test/j/ABCDEFGHJKMN and https://play.test/j/ABCDEFGHJKMP: the last one is used\n"},
        {{"--world-map"}, kCommandLineStartsGame, "[warn]  --world-map needs its values: --world-map PATH [--seed N]"},
        {{"--mute", "--probe-columns", "1", "2"}, kCommandLineStartsGame, "[warn]  --probe-columns needs its values: --probe-columns X0 Z0"},
        {{"--rivergraph-map"}, kCommandLineStartsGame, "[warn]  --rivergraph-map needs its values: --rivergraph-map PATH"},
        // The network checks' ports and the soak's values: a check of another port would answer for it.
        {{"--relay-health", "relay.test:70000"}, 2,
         "tevak2: --relay-health relay.test:70000: expected HOST or HOST:PORT with a port from 1 to 65535\n"},
        {{"--net-interop-host", "port"}, 2, "tevak2: --net-interop-host port: expected a port from 1 to 65535\n"},
        {{"--net-interop-client", "127.0.0.1", "0"}, 2,
         "tevak2: --net-interop-client 127.0.0.1 0: expected a port from 1 to 65535\n"},
        {{"--soak", "soon"}, 2, "tevak2: --soak soon: expected a number of seconds, 0 or more\n"},
        {{"--soak", "--soak-clients", "99"}, 2, "tevak2: --soak-clients 99: expected a whole number from 0 to 31\n"},
        {{"--soak", "--soak-relay", "relay.test:x"}, 2,
         "tevak2: --soak-relay relay.test:x: expected HOST or HOST:PORT with a port from 1 to 65535\n"},

    };
    for (const Case& c : cases) {
        // A row has at least one word but not always two, so the second is added to the trace only
        // when it exists.
        SCOPED_TRACE(c.words.front() + (c.words.size() > 1 ? " " + c.words[1] : ""));
        // The counter outlives a row, so without this reset one stray suite run would fail the
        // rows after it as well.
        gCommandLineSuiteRuns = 0;
        const CommandLineOutcome r = runTevak2CommandLine(c.words);
        EXPECT_EQ(r.status, c.status) << r.err;
        EXPECT_EQ(gCommandLineSuiteRuns, 0) << "no suite runs for a refused self-check line";
        // Holds for warnings and refusals alike: both belong on standard error, the usage after a
        // refusal included.
        EXPECT_EQ(r.out, "") << "nothing on standard output";
        if (c.status == kCommandLineStartsGame) {
            if (c.message.empty()) {
                EXPECT_EQ(r.err, "");
            } else {
                // With the search position fixed at 0, the result is 0 only when the text stands
                // at the very start, so another warning printed ahead of the expected one fails
                // the row.
                EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
            }
            EXPECT_EQ(r.err.find("usage: tevak2 "), std::string::npos) << "a warning comes without the usage";
            // The checks below belong to refusals, which do print the usage.
            continue;
        }
        EXPECT_EQ(r.err.rfind(c.message, 0), 0u) << r.err;
        // The newline in front makes sure that the usage starts on a line of its own after the
        // reason.
        EXPECT_NE(r.err.find("\nusage: tevak2 "), std::string::npos) << "the usage follows the reason";
    }
    fs::remove_all(folder);
}

// Values the Part lets through with a default answer start the game, but with
// one warning that names the option and what is used instead.
TEST(CommandLine, ValuesAnsweredWithADefaultAreWarnedAboutByName)
{
    struct Case {
        std::vector<std::string> words;
        std::string warning; // empty: no warning
    };
    // Rows hold the warning without its "[warn]  " tag and line end, which are added at the
    // comparison. The limits are tried from both sides: 4294967295 is the largest 32-bit value and
    // passes, 4294967296 leaves 0 in the low 32 bits and 4294967297 leaves 1. For a dedicated host
    // the upper limit of --rd is 8, so 20 is lowered there although it lies within the usual 3 to
    // 64.
    const Case cases[] = {
        {{"--material-contrast", "HIGH"}, "--material-contrast HIGH: expected high or medium; the normal contrast is used"},
        {{"--material-contrast", "bogus"}, "--material-contrast bogus: expected high or medium; the normal contrast is used"},
        {{"--backend", "bogus"}, "--backend bogus: expected gl, vulkan or metal; the GL back end is used"},
        {{"--backend", "vk", "--material-contrast", "high"}, ""},
        {{"--backend", "metal", "--material-contrast", "medium"}, ""},
        {{"--dedicated", "--host", "27777"}, ""},
        {{"--dedicated", "--host", "--rd", "20"}, "--rd 20: a dedicated host keeps 3 to 8; 8 is used"},
        {{"--dedicated", "--host", "--rd", "8"}, ""},
        {{"--rd", "2"}, "--rd 2: outside 3 to 64; 3 is used"},
        {{"--rd", "65"}, "--rd 65: outside 3 to 64; 64 is used"},
        {{"--rd", "64"}, ""},
        {{"--pacing", "500"}, "--pacing 500: outside 1 to 120; 120 is used"},
        {{"--pacing", "0"}, "--pacing 0: outside 1 to 120; 1 is used"},
        {{"--timespeed", "5000"}, "--timespeed 5000: outside 0 to 1000; 1000 is used"},
        {{"--hp", "500"}, "--hp 500: outside 0 to 200; 200 is used"},
        {{"--server-seed", "4294967297"}, "--server-seed 4294967297: more than 32 bits; its low 32 bits, 1, are used"},
        {{"--mushroom-seed", "4294967296"}, "--mushroom-seed 4294967296: more than 32 bits; its low 32 bits, 0, are used"},
        {{"--server-seed", "4294967295"}, ""},
        {{"--mob-gallery", "-3"}, "--mob-gallery -3: below 0; 0 is used"},
        {{"--settings-part", "-1"}, "--settings-part -1: below 0; 0 is used"},
        {{"--journal-page", "99999"}, "--journal-page 99999: outside 0 to 14; 14 is used"},
        {{"--journal-page", "14"}, ""},
        {{"--jadetut", "9"}, "--jadetut 9: outside 0 to 5; 5 is used"},
        {{"--trip-page", "40"}, "--trip-page 40: outside 0 to 15; 15 is used"},
        {{"--trip-time", "-1"}, "--trip-time -1: outside 0 to 600; 0 is used"},
        {{"--dodivuv", "32"}, "--dodivuv 32: outside 0 to 31; 31 is used"},
        {{"--dodivuv-vista", "4"}, "--dodivuv-vista 4: outside 0 to 3; 3 is used"},
        {{"--portal-current", "6"}, "--portal-current 6: outside 0 to 5; 5 is used"},
        {{"--mushroom", "7"}, "--mushroom 7: outside 0 to 2.99; 2.99 is used"},
        {{"--mushroom", "2.99"}, ""},
        {{"--pad", "ps"}, ""},
        {{"--pad", "round"}, "--pad round: expected ps, switch or standard; the standard prompts are used"},
        {{"--carcam", "cinematic"}, ""},
        {{"--carcam", "drone"},
         "--carcam drone: expected first, third, second or cinematic; the third-person camera is used"},
        {{"--host", "--dedicated"}, ""},
        {{"--max-players", "99"}, "--max-players 99: outside 2 to 32; 32 is used"},
        {{"--max-players", "99999"}, "--max-players 99999: outside 2 to 32; 32 is used"},
        {{"--max-players", "0"}, "--max-players 0: outside 2 to 32; 2 is used"},
        {{"--max-players", "-3"}, "--max-players -3: outside 2 to 32; 2 is used"},
        {{"--max-players", "2"}, ""},
        {{"--max-players", "32"}, ""},
        {{"--text-scale", "-2"}, "--text-scale -2: outside 1.0 to 1.6; 1.0 is used"},
        {{"--text-scale", "9"}, "--text-scale 9: outside 1.0 to 1.6; 1.6 is used"},
        {{"--text-scale", "1.6"}, ""},
        {{"--text-scale", "1"}, ""},
    };
    for (const Case& c : cases) {
        // Reads the second word without a check, so a row added to this table needs at least two
        // words.
        SCOPED_TRACE(c.words.front() + " " + c.words[1]);
        const CommandLineOutcome r = runTevak2CommandLine(c.words);
        EXPECT_EQ(r.status, kCommandLineStartsGame) << r.err;
        // Compares the whole of standard error, unlike the table above, so a second warning or a
        // usage text after the expected line fails the row.
        EXPECT_EQ(r.err, c.warning.empty() ? "" : "[warn]  " + c.warning + "\n");
    }
    // Two bad values in one line must give two warnings of one line each; the first must not hide
    // the second.
    const CommandLineOutcome both = runTevak2CommandLine({"--backend", "x", "--material-contrast", "y"});
    EXPECT_EQ(std::count(both.err.begin(), both.err.end(), '\n'), 2) << both.err;
    EXPECT_EQ(both.args.materialContrast, 0);
    // The word stays in the arguments as it was typed. The warning names the back end used
    // instead, but parsing does not replace the value.
    EXPECT_EQ(both.args.backend, "x");
}

// A tool's number that is no number is read as its leading number (0 when it
// has none), as the tools read every number, and said with the value used;
// the tool then runs on it.
TEST(CommandLine, AToolNumberThatIsNoNumberIsReadAsItsLeadingNumberAndSaid)
{
    const fs::path folder = testsupport::freshTempDir("tevak2_tool_numbers");
    const std::string map = (folder / "m.png").string();
    // The missing folder makes the score fail to write. Status 1 together with the failure line on
    // standard output shows that the tool went on after the warning and did not stop at the bad
    // number.
    const std::string lostScore = (folder / "no-such-folder" / "s.wav").string();
    struct Case {
        std::vector<std::string> words;
        int status;
        std::string warnings; // on standard error, in order
        std::string printed;  // the start of the result line on standard output
    };
    // Repairs can follow one another: "--span many" is read as 0, which is then below the range
    // and raised to 1, so two warnings come before the bench of 1 chunk. "--center 12x z" warns
    // for each coordinate and gives center=12,0. Rows without a seed expect seed=1337 in the
    // result line.
    const Case cases[] = {
        {{"--world-map", map, "--radius", "64", "--pixels", "64", "--seed", "abc"}, 0,
         "[warn]  --seed abc: expected an unsigned whole number of at most 32 bits; 0 is used\n",
         "exported world map: " + map + " (seed=0 center=0,0 radius=64)\n"},
        {{"--world-map", map, "--radius", "64", "--pixels", "64", "--center", "12x", "z"}, 0,
         "[warn]  --center 12x: expected two whole numbers, X and Z; 12 is used\n"
         "[warn]  --center z: expected two whole numbers, X and Z; 0 is used\n",
         "exported world map: " + map + " (seed=1337 center=12,0 radius=64)\n"},
        {{"--rivergraph-map", map, "--radius", "128", "--pixels", "128", "--center", "1", "x2"}, 0,
         "[warn]  --center x2: expected two whole numbers, X and Z; 0 is used\n",
         "exported river graph map: " + map + "\nseed=1337 center=1,0 radius=128 "},
        {{"--probe-columns", "1", "2", "3", "four", "5"}, 0,
         "[warn]  --probe-columns four: expected whole numbers X0 Z0 X1 Z1 N; 0 is used\n", "     1      2  surf="},
        {{"--bench-worldgen", "--span", "many"}, 0,
         "[warn]  --span many: expected a whole number; 0 is used\n[warn]  --span 0: outside 1 to 64; 1 is used\n",
         "worldgen bench: 1 chunks, "},
        {{"--render-score", lostScore, "--seconds", "1m"}, 1, "[warn]  --seconds 1m: expected a whole number; 1 is used\n",
         "failed procedural score: " + lostScore + " ("},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words.front() + " " + c.words.back());
        // Clears the picture of the previous row, so that finding the file afterwards proves this
        // run drew it. Removing a file that is not there is no error.
        fs::remove(map);
        const CommandLineOutcome r = runTevak2CommandLine(c.words);
        EXPECT_EQ(r.status, c.status) << r.err;
        // Only as many characters as the expected warnings have are compared, so a tool may write
        // more to standard error after them.
        EXPECT_EQ(r.err.substr(0, c.warnings.size()), c.warnings) << r.err;
        EXPECT_EQ(r.err.find("usage: tevak2 "), std::string::npos) << "a warning comes without the usage";
        const size_t line = r.out.find(c.printed);
        // The result must start a line: either the output begins with it or a newline stands just
        // before it. The test for npos comes first so that the index is never taken from a failed
        // search.
        EXPECT_TRUE(line == 0 || (line != std::string::npos && r.out[line - 1] == '\n')) << r.out;
        // The other tools in the table do not write the map file, so its presence is asked only of
        // these two.
        if (c.words.front() == "--world-map" || c.words.front() == "--rivergraph-map") {
            EXPECT_TRUE(fs::exists(map));
        }
    }
    fs::remove_all(folder);
}

// A map radius of no blocks, or none at all, is raised to the least radius the
// tool draws and said, and the map is drawn.
TEST(CommandLine, AMapRadiusOfNoBlocksIsRaisedToTheLeastAndSaid)
{
    const fs::path folder = testsupport::freshTempDir("tevak2_map_radius");
    const std::string map = (folder / "m.png").string();
    // Pairs each tool with the smallest radius it draws. The same number serves as the picture
    // size below, which the tool accepts without a warning of its own.
    const std::pair<const char*, int> tools[] = {{"--world-map", 64}, {"--rivergraph-map", 128}};
    for (const auto& [tool, least] : tools)
        for (const char* radius : {"-5", "0", "abc"}) {
            SCOPED_TRACE(std::string(tool) + " --radius " + radius);
            fs::remove(map);
            const CommandLineOutcome r =
                runTevak2CommandLine({tool, map, "--radius", radius, "--pixels", std::to_string(least)});
            EXPECT_EQ(r.status, 0) << r.err;
            // The letter a picks out "abc", the one radius here that is no number; it is read as
            // 0, and the second warning names that 0 and not the word typed.
            const std::string read = radius[0] == 'a' ? "0" : radius;
            const std::string raised = "[warn]  --radius " + read + ": below " + std::to_string(least) + "; " +
                                       std::to_string(least) + " is used\n";
            const std::string misread = radius[0] == 'a' ? "[warn]  --radius abc: expected a whole number; 0 is used\n" : "";
            // The order is part of the check. "abc" for --world-map gives first "expected a whole
            // number; 0 is used" and then "below 64; 64 is used", while "-5" gives only the
            // second, with -5 in it. The comparison is exact, so nothing else may be said.
            EXPECT_EQ(r.err, misread + raised);
            EXPECT_NE(r.out.find("radius=" + std::to_string(least)), std::string::npos) << r.out;
            EXPECT_TRUE(fs::exists(map));
        }
    fs::remove_all(folder);
}

// A map size outside the tool's range, none at all included, is said with the
// size used, and the map is drawn at that size.
TEST(CommandLine, AMapSizeOutsideTheToolsRangeIsSaidWithTheSizeUsed)
{
    // The mirror of the radius test: here the size is wrong and the radius is held at the tool's
    // least, so that each warning can only come from --pixels.
    const fs::path folder = testsupport::freshTempDir("tevak2_map_pixels");
    const std::string map = (folder / "m.png").string();
    const std::pair<const char*, int> tools[] = {{"--world-map", 64}, {"--rivergraph-map", 128}};
    for (const auto& [tool, least] : tools) {
        // The tool name is a plain character pointer, so it is turned into a string first;
        // comparing it directly with the literal would compare addresses.
        const std::string tag = std::string(tool) == "--world-map" ? "world map" : "river graph map";
        // "5" is a proper positive number but below both least sizes, which shows that the range
        // is checked as well as the sign and the reading.
        for (const char* pixels : {"0", "-1", "abc", "5"}) {
            SCOPED_TRACE(std::string(tool) + " --pixels " + pixels);
            fs::remove(map);
            const CommandLineOutcome r =
                runTevak2CommandLine({tool, map, "--pixels", pixels, "--radius", std::to_string(least)});
            EXPECT_EQ(r.status, 0) << r.err;
            const std::string given = pixels[0] == 'a' ? "0" : pixels;
            const std::string misread = pixels[0] == 'a' ? "[warn]  --pixels abc: expected a whole number; 0 is used\n" : "";
            EXPECT_EQ(r.err, misread + "[warn]  " + tag + ": --pixels " + given + " is outside what this tool draws; " +
                                 std::to_string(least) + " is used\n");
            EXPECT_TRUE(fs::exists(map));
        }
        // The least size itself passes without a warning, so the lower limit is inclusive: 64 for
        // the world map and 128 for the river graph map.
        const CommandLineOutcome fits =
            runTevak2CommandLine({tool, map, "--pixels", std::to_string(least), "--radius", std::to_string(least)});
        EXPECT_EQ(fits.err, "") << fits.err;
    }
    fs::remove_all(folder);
}

// Ties the usage text to the parser's option table in both directions, so adding, moving or
// renaming an option in one place and not the other fails here.
TEST(CommandLine, HelpListsEveryOptionTheParserKnows)
{
    // Help wins wherever it stands: after a game option, after a self-check mode and even after an
    // unknown option, which then brings no warning.
    for (const std::vector<std::string>& words :
         {std::vector<std::string>{"--help"}, {"--mute", "--help"}, {"--selftest", "--help"}, {"--bogus", "--help"}}) {
        const CommandLineOutcome r = runTevak2CommandLine(words);
        EXPECT_EQ(r.status, 0) << words.front();
        EXPECT_EQ(r.err, "");
        EXPECT_EQ(r.out, usageText());
    }
    const std::string usage = usageText();
    const std::vector<std::string> listed = usageOptionNames(usage);
    const std::set<std::string> distinct(listed.begin(), listed.end());
    // A set drops repeats, so the sizes are equal only when no option has two lines.
    EXPECT_EQ(distinct.size(), listed.size()) << "one line per option";

    // Every option of the parser's table, in its order, each on a line of its own.
    const std::vector<std::string> table = optionNames();
    // A fixed count, to be changed together with the table when an option is added or removed. As
    // an assertion it also ends the test before front() is called on an empty table.
    ASSERT_EQ(table.size(), 184u);
    auto at = std::find(listed.begin(), listed.end(), table.front());
    ASSERT_NE(at, listed.end());
    // Starting at the line of the table's first option, the usage must follow the table without a
    // gap. Modes such as --selftest may stand before or after that block, but not inside it.
    EXPECT_TRUE(std::equal(table.begin(), table.end(), at)) << "the game options in the table's order";
    for (const char* mode : {"--help", "--selftest", "--selftest-net", "--relay-health", "--soak", "--watertest",
                             "--render-score", "--world-map", "--export-block-textures", "--sfxexport"})
        EXPECT_TRUE(distinct.count(mode)) << mode;

    // Each line's value shape is one the parser accepts for that option.
    std::istringstream lines(usage);
    for (std::string line; std::getline(lines, line);) {
        const std::string name = line.substr(2, line.find(' ', 2) - 2);
        // Headings and continuation lines are passed over, and so are modes that are not in the
        // parser's table, so the loop does not set off their tools.
        if (line.rfind("  --", 0) != 0 || std::find(table.begin(), table.end(), name) == table.end())
            continue;
        std::vector<std::string> words{name};
        for (const std::string& v : usageSampleValueFor(line))
            words.push_back(v);
        // A dedicated run needs something to host.
        if (name == "--dedicated")
            words.push_back("--host");
        const CommandLineOutcome r = runTevak2CommandLine(words);
        // Only the status is checked: a sample value may bring a warning, but it must not turn the
        // line into a refusal.
        EXPECT_EQ(r.status, kCommandLineStartsGame) << line << "\n" << r.err;
    }
}
