// The program's command line and its refusal to start without fonts, seen from outside the process.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <fstream>
#include <set>
#include <sstream>

#include "tests/support/Process.h"
#include "tests/support/TestSupport.h"

using testing::HasSubstr;
using testsupport::run;

namespace {

// Without any display a mistaken start of the window ends at once with its own message, so every
// case here ends on its own whatever the program does.
const testsupport::Environment kNoDisplay = {
    {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", ""}};

std::string readText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The variable names of the README's "Settings" table.
std::set<std::string> readmeSettings() {
    const std::string readme = readText(std::filesystem::path(BANDORA_SOURCE_DIR) / "README.md");
    std::set<std::string> names;
    std::istringstream lines(readme);
    const std::string start = "| `BANDORA_";
    for (std::string line; std::getline(lines, line);) {
        if (line.rfind(start, 0) != 0) continue;
        const auto end = line.find('`', start.size());
        if (end != std::string::npos) names.insert(line.substr(3, end - 3));
    }
    return names;
}

}  // namespace

TEST(CommandLine, OptionsAnswerWithoutOpeningAWindow) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
        bool onStdout;
        std::string says;
    };
    const Case cases[] = {
        {{"--help"}, 0, true, "Usage: bandora-free [OPTION]..."},
        {{"-h"}, 0, true, "Usage: bandora-free [OPTION]..."},
        {{"--version"}, 0, true, "bandora-free " BANDORA_VERSION "\n"},
        {{"--verbose"}, 2, false, "'--verbose'"},
        {{"-x"}, 2, false, "-- 'x'"},
        {{"--help=yes"}, 2, false, "--help"},
        {{"foo"}, 2, false, "'foo'"},
        {{"--", "-h"}, 2, false, "'-h'"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> argv{BANDORA_APP_BINARY};
        argv.insert(argv.end(), c.args.begin(), c.args.end());
        const auto outcome = run(argv, kNoDisplay);
        SCOPED_TRACE(c.args[0]);
        EXPECT_EQ(outcome.exitCode, c.exitCode) << outcome.err;
        EXPECT_THAT(c.onStdout ? outcome.out : outcome.err, HasSubstr(c.says));
        if (c.exitCode == 0) {
            EXPECT_EQ(outcome.err, "");
        } else {
            EXPECT_EQ(outcome.out, "");
            EXPECT_THAT(outcome.err, HasSubstr("Try 'bandora-free --help'"));
        }
    }
}

// Help and version are all these runs do, so an answer that cannot be written is a failure.
TEST(CommandLine, AnAnswerThatCannotBeWrittenFails) {
    for (const char* option : {"--help", "--version"}) {
        SCOPED_TRACE(option);
        const auto outcome =
            run({"/bin/sh", "-c", "exec \"$0\" \"$1\" >/dev/full", BANDORA_APP_BINARY, option}, kNoDisplay);
        EXPECT_EQ(outcome.exitCode, 1);
        EXPECT_THAT(outcome.err, HasSubstr("cannot write"));
    }
}

TEST(CommandLine, HelpAndManualPageListEverySetting) {
    const auto settings = readmeSettings();
    ASSERT_FALSE(settings.empty()) << "the README's Settings table was not found";
    const std::string help = run({BANDORA_APP_BINARY, "--help"}, kNoDisplay).out;
    const std::string manual =
        readText(std::filesystem::path(BANDORA_SOURCE_DIR) / "packaging/bandora-free.1.in");
    for (const auto& name : settings) {
        EXPECT_THAT(help, HasSubstr(name));
        EXPECT_THAT(manual, HasSubstr(".B " + name + "\n"));
    }
}

// A terminal is 80 columns unless the user made it wider: the help must not wrap there.
TEST(CommandLine, HelpFitsAnEightyColumnTerminal) {
    const std::string help = run({BANDORA_APP_BINARY, "--help"}, kNoDisplay).out;
    ASSERT_FALSE(help.empty());
    std::istringstream lines(help);
    for (std::string line; std::getline(lines, line);) {
        EXPECT_LE(line.size(), 80u) << line;
        EXPECT_EQ(line.find('\t'), std::string::npos) << line;
    }
}

// The manual page tells what the README's "Using it" tells: the window, its keys and its mouse.
TEST(CommandLine, ManualPageDescribesTheWindowItsKeysAndItsMouse) {
    const std::string manual =
        readText(std::filesystem::path(BANDORA_SOURCE_DIR) / "packaging/bandora-free.1.in");
    for (const char* section : {".SH THE WINDOW\n", ".SH KEYS\n", ".SH MOUSE\n"})
        EXPECT_THAT(manual, HasSubstr(section));
    const std::string readme = readText(std::filesystem::path(BANDORA_SOURCE_DIR) / "README.md");
    const auto from = readme.find("## Using it");
    ASSERT_NE(from, std::string::npos);
    const std::string usingIt = readme.substr(from, readme.find("\n## ", from + 1) - from);
    const char* named[] = {"Shift+Tab", "Space", "Enter", "Escape", "Page Up", "Home", "End", "Backspace",
                           "Delete",    "Ctrl+A", "Ctrl+C", "Ctrl+X", "Ctrl+V", "Ctrl+Q", "Ctrl+W",
                           "double click", "triple click", "middle click", "primary selection", "swipe"};
    for (const char* words : named) {
        SCOPED_TRACE(words);
        ASSERT_THAT(usingIt, HasSubstr(words));
        EXPECT_THAT(manual, HasSubstr(words));
    }
}

TEST(CommandLine, WithoutAnyFontSaysWhichPackageBringsOneAndStops) {
    testsupport::TempDir dir;
    std::ofstream(dir.path() / "fonts.conf") << "<?xml version=\"1.0\"?>\n<fontconfig></fontconfig>\n";
    // A display the program can always open (asked for by name), so the font check is what stops it; a
    // program that skipped the check would keep its window open until the run's time limit kills it.
    testsupport::Environment env = {
        {"DISPLAY", ""}, {"WAYLAND_DISPLAY", ""}, {"SDL_VIDEODRIVER", "offscreen"}};
    env.emplace_back("FONTCONFIG_FILE", (dir.path() / "fonts.conf").string());
    const auto outcome = run({BANDORA_APP_BINARY}, env);
    EXPECT_EQ(outcome.exitCode, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_THAT(outcome.err,
                testing::MatchesRegex("bandora-free: no usable font found[^\n]*fonts-dejavu-core[^\n]*\n"));
}
