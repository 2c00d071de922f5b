// The command line: help, bad options, the store dump, and the real binary's stdout.
#include "app/cli.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"
#include "testkit/process.h"
#include "testkit/test_world.h"

namespace {

using lw::testkit::TempFolder;

using Outcome = lw::testkit::ProcessOutcome;
using lw::testkit::RunLeanway;

// Runs the command line inside the test process and gathers exit code, stdout and stderr into one
// Outcome, the same shape RunLeanway gives for the real binary. Callers pass just the options,
// since the program name is put in front here as argv[0].
Outcome Main(std::vector<std::string> args) {
  args.insert(args.begin(), "leanway");
  // The pointers lead into the strings of args, so the program name has to go in before this loop
  // and args must stay unchanged until the call returns; a later insert could move the strings and
  // leave the pointers dangling.
  std::vector<const char*> argv;
  for (const std::string& a : args) argv.push_back(a.c_str());
  std::ostringstream out, err;
  Outcome o;
  o.code = lw::app::Main(static_cast<int>(argv.size()), argv.data(), out, err);
  o.out = out.str();
  o.err = err.str();
  return o;
}

TEST(CommandLine, HelpListsEveryOptionAndTheDefaultSeed) {
  const Outcome o = Main({"--help"});
  EXPECT_EQ(o.code, 0);
  EXPECT_TRUE(o.err.empty()) << o.err;
  // The list mixes options with environment variables and script commands, as the help text has to
  // cover all three. Each is looked up as a plain substring, so its place in the help does not
  // matter.
  for (const char* option :
       {"--headless", "--scene", "--seconds", "--script", "--data-dir", "--seed", "--autopilot",
        "--gles", "--size", "--dump-store", "--help", "LEANWAY_DATA_DIR", "LEANWAY_GLES",
        "await scene NAME", "touch down|up X Y", "log_errors"}) {
    EXPECT_NE(o.out.find(option), std::string::npos) << option;
  }
  EXPECT_NE(o.out.find("(default 1)"), std::string::npos) << "the default seed is named";
}

TEST(CommandLine, BadOptionsExitWithTwoAndAMessage) {
  TempFolder data;
  // Each entry is one whole command line: an unknown option, a missing value, values that are
  // negative, not numbers or infinite, a script that does not exist, options that exclude each
  // other, malformed sizes and a stray word.
  const std::vector<std::vector<std::string>> cases = {
      {"--frobnicate"},
      {"--seconds"},
      {"--seconds", "-1"},
      {"--seconds", "soon"},
      {"--seconds", "inf"},
      {"--seed", "-3"},
      {"--seed", "many"},
      {"--script", (data / "missing.txt").string()},
      {"--dump-store", "--headless"},
      {"--gles", "--headless"},
      {"--dump-store", "--gles"},
      {"--dump-store", "--scene", "Demo"},
      {"--size", "1280"},
      {"--size", "0x720"},
      {"--size", "1280x-720"},
      {"--size", "99999x720"},
      {"--size", "1280x720px"},
      {"--dump-store", "--size", "1280x720"},
      {"stray"},
  };
  for (const auto& args : cases) {
    const Outcome o = Main(args);
    EXPECT_EQ(o.code, 2) << args[0];
    EXPECT_TRUE(o.out.empty()) << args[0];
    EXPECT_NE(o.err.find("leanway: "), std::string::npos) << args[0];
  }
  // The unknown scene stands apart from the table because its message has to name the scene. It
  // gets a temporary data folder, so the run cannot reach a real one.
  const Outcome scene =
      Main({"--headless", "--scene", "Nowhere", "--data-dir", data.path().string()});
  EXPECT_EQ(scene.code, 2);
  EXPECT_NE(scene.err.find("no scene named 'Nowhere'"), std::string::npos) << scene.err;
}

// Device files and pipes are refused before anything is read from them (/dev/zero never
// ends, a pipe with no writer never opens), and so is a script past the size limit.
TEST(CommandLine, AScriptIsARegularFileOfAtMostOneMegabyte) {
  TempFolder data;
  const std::string fifo = (data / "pipe").string();
  // Nothing ever opens this pipe for writing, so opening it for reading in the usual blocking way
  // would hang the test instead of failing it.
  ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
  // This is 1,048,577 bytes, one past the limit. The unnamed stream closes at the end of the
  // statement, so the text is on disk before Main looks at it.
  std::ofstream(data / "big.txt") << std::string(1024 * 1024 + 1, '#');
  // Lands exactly on the limit: 1,048,566 '#' characters plus the 10 of the newline, "wait 0.1"
  // and the last newline make 1,048,576 bytes. Changing the command means changing the 10 too.
  std::ofstream(data / "fits.txt") << std::string(1024 * 1024 - 10, '#') << "\nwait 0.1\n";
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"/dev/zero", "not a regular file"},
      {fifo, "not a regular file"},
      {(data / "big.txt").string(), "larger than 1 MB"},
  };
  for (const auto& [path, message] : cases) {
    const Outcome o = Main(
        {"--headless", "--scene", "Demo", "--script", path, "--data-dir", data.path().string()});
    EXPECT_EQ(o.code, 2) << path;
    EXPECT_TRUE(o.out.empty()) << path;
    EXPECT_NE(o.err.find(message), std::string::npos) << o.err;
  }
  const Outcome fits = Main({"--headless", "--scene", "Demo", "--script",
                             (data / "fits.txt").string(), "--data-dir", data.path().string()});
  EXPECT_EQ(fits.code, 0) << fits.err;
}

TEST(CommandLine, WithoutHeadlessATimedRunUsesAWindowOrSaysWhyNot) {
  TempFolder data;
  // Half a second has to give 30 frames, which is 60 frames for each second of game time, whatever
  // the speed of the machine.
  const Outcome o =
      Main({"--scene", "Demo", "--seconds", "0.5", "--data-dir", data.path().string()});
  EXPECT_EQ(o.code, 0) << o.err;
  // In a window or, without a display, headless: the same summary either way.
  EXPECT_EQ(nlohmann::json::parse(o.out)["frames"], 30);
}

TEST(CommandLine, DumpStorePrintsEveryKeyWithKindAndValue) {
  TempFolder data;
  {
    // The inner block destroys the store before the dump opens the same file, so the dump reads
    // what a finished run leaves behind.
    lw::Store store(std::make_unique<lw::SqliteStore>(data / lw::kStoreFileName));
    store.SetInt("TotalCurrency", 250);
    // 0.5 has an exact binary form, so it compares equal after going from float to the JSON's
    // double; a value such as 0.1f would not.
    store.SetFloat("Volume", 0.5f);
    store.SetString("Name", "Ada");
  }
  const Outcome o = Main({"--dump-store", "--data-dir", data.path().string()});
  EXPECT_EQ(o.code, 0) << o.err;
  // Comparing the whole object also catches a key too many, not just a missing or wrong one.
  EXPECT_EQ(nlohmann::json::parse(o.out),
            (nlohmann::json{{"Name", {{"kind", "text"}, {"value", "Ada"}}},
                            {"TotalCurrency", {{"kind", "int"}, {"value", 250}}},
                            {"Volume", {{"kind", "float"}, {"value", 0.5}}}}));
}

// Sorted because directory iteration has no fixed order, so two listings of the same folder can be
// compared directly. It does not go into subfolders, and it throws if the folder does not exist.
std::vector<std::string> Listing(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    names.push_back(entry.path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A dump only reads: nothing is made, moved aside or written, whatever it finds.
TEST(CommandLine, DumpStoreChangesNothing) {
  TempFolder data;
  {
    // 4096 'x' bytes are no SQLite database, so the dump has to fail with 1 and leave the file as
    // it is.
    std::ofstream junk(data / lw::kStoreFileName, std::ios::binary);
    junk << std::string(4096, 'x');
  }
  const Outcome bad = Main({"--dump-store", "--data-dir", data.path().string()});
  EXPECT_EQ(bad.code, 1);
  EXPECT_TRUE(bad.out.empty());
  EXPECT_NE(bad.err.find("cannot read"), std::string::npos) << bad.err;
  // One name in the listing rules out a journal, a lock file or a renamed copy beside the store.
  EXPECT_EQ(Listing(data.path()), std::vector<std::string>{lw::kStoreFileName});
  EXPECT_EQ(lw::testkit::ReadText(data / lw::kStoreFileName), std::string(4096, 'x'));

  // A folder that does not exist counts as an empty store: exit code 0 and an empty object on
  // stdout, with the explanation on stderr. Looking must not create the folder.
  const std::filesystem::path missing = data / "missing";
  const Outcome none = Main({"--dump-store", "--data-dir", missing.string()});
  EXPECT_EQ(none.code, 0) << none.err;
  EXPECT_EQ(nlohmann::json::parse(none.out), nlohmann::json::object());
  EXPECT_NE(none.err.find("there is none"), std::string::npos) << none.err;
  EXPECT_FALSE(std::filesystem::exists(missing));

  TempFolder good;
  {
    lw::Store store(std::make_unique<lw::SqliteStore>(good / lw::kStoreFileName));
    store.SetInt("TotalCurrency", 250);
  }
  // Taken after the store has closed and before the dump runs, so files left by the writing are
  // not blamed on the dump.
  const std::vector<std::string> before = Listing(good.path());
  const std::string bytes = lw::testkit::ReadText(good / lw::kStoreFileName);
  const Outcome ok = Main({"--dump-store", "--data-dir", good.path().string()});
  EXPECT_EQ(ok.code, 0) << ok.err;
  EXPECT_EQ(nlohmann::json::parse(ok.out)["TotalCurrency"]["value"], 250);
  EXPECT_EQ(Listing(good.path()), before);
  EXPECT_EQ(lw::testkit::ReadText(good / lw::kStoreFileName), bytes);
}

// A data folder asked for that cannot be used is an error, never a fall back to the
// player's own folder.
TEST(Binary, AnUnusableDataFolderExitsWithTwoAndTouchesNoPlayerData) {
  TempFolder home, data;
  std::ofstream(data / "a-file") << "not a folder";
  // HOME leads to an empty temporary folder, so a fall back to it would leave traces for the check
  // at the end. A case's own assignment is appended after these and has to take effect over them.
  const std::string env = "HOME='" + home.path().string() + "' XDG_DATA_HOME= LEANWAY_DATA_DIR=";
  struct Case {
    std::string args;
    std::string env;
    std::string message;
  };
  // A name of 300 characters is over the 255-byte limit common to Linux file systems, so this
  // folder cannot be created.
  const std::string tooLong = (data / std::string(300, 'n')).string();
  const std::vector<Case> cases = {
      {"--data-dir '" + (data / "a-file").string() + "'", "", "cannot be used"},
      {"--data-dir '" + (data / "a-file" / "below").string() + "'", "", "cannot be used"},
      {"--data-dir /dev/null", "", "cannot be used"},
      {"--data-dir '" + tooLong + "'", "", "cannot be used"},
      {"--data-dir ''", "", "the folder name is empty"},
      {"", " LEANWAY_DATA_DIR=/dev/null", "cannot be used"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args + c.env);
    const Outcome o = RunLeanway("--headless --scene Demo --seconds 0.1 " + c.args, env + c.env);
    EXPECT_EQ(o.code, 2);
    EXPECT_TRUE(o.out.empty()) << o.out;
    EXPECT_NE(o.err.find(c.message), std::string::npos) << o.err;
  }
  EXPECT_TRUE(std::filesystem::is_empty(home.path())) << "nothing under the player's home";
}

TEST(Binary, PrintsExactlyOneJsonObjectOnStdoutAndLogsOnStderr) {
  TempFolder data;
  {
    // The block closes the stream, which flushes the script before the child process reads it.
    std::ofstream script(data / "ride.txt");
    script << "wait 0.2\nkey down Space\nawait scene Demo2\nquit\n";
  }
  const Outcome o =
      RunLeanway("--headless --scene Demo --seconds 5 --script '" + (data / "ride.txt").string() +
                 "' --data-dir '" + data.path().string() + "'");
  ASSERT_EQ(o.code, 0) << o.err;
  nlohmann::json summary;
  // The parser throws on text after the first value, so a log line that strays onto stdout fails
  // here.
  ASSERT_NO_THROW(summary = nlohmann::json::parse(o.out)) << o.out;  // one value, nothing else
  ASSERT_TRUE(summary.is_object());
  EXPECT_EQ(summary["scene"], "Demo2");
  EXPECT_EQ(summary["store"]["DemoJumps"], 1);
  EXPECT_NE(o.err.find("scene Demo loaded"), std::string::npos) << "logs go to stderr";

  // The environment variable points the run at a folder too.
  TempFolder other;
  // No --data-dir is given, so the store and the log can turn up in this folder only through the
  // variable.
  const Outcome viaEnv =
      RunLeanway("--headless --seconds 0.1", "LEANWAY_DATA_DIR='" + other.path().string() + "'");
  EXPECT_EQ(viaEnv.code, 0) << viaEnv.err;
  EXPECT_TRUE(std::filesystem::exists(other / "leanway.db"));
  EXPECT_TRUE(std::filesystem::exists(other / "leanway.log"));
}

// The two scripts fail at different stages. An await that times out ends a run that had started,
// giving 1 and a summary with an error; a script that cannot be understood gives 2 and no summary.
TEST(Binary, AFailedAwaitAndABadScriptExitNonZero) {
  TempFolder data;
  {
    std::ofstream failing(data / "fail.txt");
    failing << "await active Nobody 0.2\n";
    std::ofstream bad(data / "bad.txt");
    bad << "wait 1\naxis Sideways 1\n";
  }
  const std::string dir = " --data-dir '" + data.path().string() + "'";
  Outcome o = RunLeanway("--headless --script '" + (data / "fail.txt").string() + "'" + dir);
  EXPECT_EQ(o.code, 1);
  EXPECT_TRUE(nlohmann::json::parse(o.out).contains("error"));

  o = RunLeanway("--headless --script '" + (data / "bad.txt").string() + "'" + dir);
  EXPECT_EQ(o.code, 2);
  EXPECT_TRUE(o.out.empty());
  EXPECT_NE(o.err.find("bad.txt line 2 \"axis Sideways 1\": unknown axis 'Sideways'"),
            std::string::npos)
      << o.err;
}

}  // namespace
