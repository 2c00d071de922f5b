// Analytics: the recorder, the JSON-lines file and what happens when the file fails.
#include "platform/services/analytics.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/data_dir.h"
#include "testkit/test_world.h"

namespace {

using lw::Analytics;
using lw::testkit::TempFolder;
using lw::testkit::TestWorld;

// Logs events through the static Analytics interface and checks the in-memory record against the
// file and the log. Events go to the record whether or not a file is open, and to the file only
// between opening and closing it. ReadLines parses each line by itself, and a line that is not
// valid JSON throws and so fails the test that reads it.
std::vector<nlohmann::json> ReadLines(const std::filesystem::path& file) {
  std::vector<nlohmann::json> out;
  std::ifstream in(file);
  for (std::string line; std::getline(in, line);) out.push_back(nlohmann::json::parse(line));
  return out;
}

TEST(AnalyticsRecorder, KeepsEventsInOrderWithFrameAndTime) {
  TestWorld world;
  Analytics::LogEvent("RideStart");
  world.Step(3);
  Analytics::LogEvent("Crash");
  ASSERT_EQ(Analytics::recorded().size(), 2u);
  EXPECT_EQ(Analytics::recordedNames(), (std::vector<std::string>{"RideStart", "Crash"}));
  EXPECT_EQ(Analytics::recorded()[0].frame, 0);
  EXPECT_EQ(Analytics::recorded()[1].frame, 3);
  // Three steps of 1/60 s put the second event at 0.05 s.
  EXPECT_NEAR(Analytics::recorded()[1].time, 3.0 / 60, 1e-9);

  Analytics::LogEvent("");
  EXPECT_EQ(Analytics::recorded().size(), 2u) << "a nameless event is refused";
  EXPECT_EQ(world.log().warnings(), 1);

  Analytics::Clear();
  EXPECT_TRUE(Analytics::recorded().empty());
}

TEST(AnalyticsFile, AppendsOneObjectALineAcrossRuns) {
  TempFolder folder;
  TestWorld world;
  // The folder has to be set first, since OpenInDataDir takes its path from it.
  lw::DataDir::Set(folder.path());
  ASSERT_TRUE(Analytics::OpenInDataDir());
  EXPECT_EQ(Analytics::filePath(), folder / lw::kAnalyticsFileName);
  Analytics::LogEvent("First");
  world.Step(2);
  Analytics::LogEvent("Bad\xff name");  // not UTF-8: the line must stay valid JSON
  Analytics::CloseFile();
  Analytics::LogEvent("NotInTheFile");

  // Reopening the same path must keep the two lines already there; with SecondRun that makes
  // three, while NotInTheFile is only in the record.
  ASSERT_TRUE(Analytics::OpenFile(folder / lw::kAnalyticsFileName));
  Analytics::LogEvent("SecondRun");
  Analytics::CloseFile();

  const auto lines = ReadLines(folder / lw::kAnalyticsFileName);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0], (nlohmann::json{{"event", "First"}, {"frame", 0}, {"time", 0.0}}));
  EXPECT_EQ(lines[1]["frame"], 2);
  // Only the text before the bad byte is compared, which leaves open what takes that byte's place.
  EXPECT_EQ(lines[1]["event"].get<std::string>().substr(0, 3), "Bad");
  EXPECT_EQ(lines[2]["event"], "SecondRun");
  EXPECT_EQ(Analytics::recorded().size(), 4u) << "the recorder keeps everything";
}

TEST(AnalyticsFile, AFileThatFailsLeavesTheRecorderWorking) {
  TempFolder folder;
  TestWorld world;
  // The parent folder does not exist, so the open itself fails.
  EXPECT_FALSE(Analytics::OpenFile(folder / "missing" / "analytics.jsonl"));
  EXPECT_EQ(world.log().errors(), 1);
  EXPECT_TRUE(Analytics::filePath().empty());
  Analytics::LogEvent("StillRecorded");
  EXPECT_EQ(Analytics::recordedNames(), (std::vector<std::string>{"StillRecorded"}));

  // A full disk: the first failed write is logged, the file is given up, events go on.
  if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "no /dev/full here";
  // Dropping the error from the failed open lets the count below cover the full disk alone.
  world.log().Clear();
  // Opening this device succeeds and only writing to it fails, so the error has to come from
  // LogEvent. Two events with one error show that the second no longer tries the file.
  ASSERT_TRUE(Analytics::OpenFile("/dev/full"));
  Analytics::LogEvent("One");
  Analytics::LogEvent("Two");
  EXPECT_EQ(world.log().errors(), 1);
  EXPECT_TRUE(world.log().Contains("analytics: cannot write", lw::LogLevel::Error));
  EXPECT_TRUE(Analytics::filePath().empty());
  EXPECT_EQ(Analytics::recorded().size(), 3u);
}

}  // namespace
