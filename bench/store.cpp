// Cost of one frame's saved-state commit: 100 writes, then the end-of-frame transaction
// on the SQLite file (write-ahead log, full sync), against the 60 fps frame budget: once
// committed on the main thread, once handed to the store's writer thread (what the frame
// then waits for), frames paced at 60 fps.
// Usage: bench_store [folder] (default: a fresh folder under $TMPDIR or /tmp, removed after).
#include "platform/store/store.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "bench_cpus.h"
#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"

namespace {

// Measures what one frame's worth of saved-state writes costs on a file-backed store. Each round
// overwrites the same keys and then calls EndFrame, with clock readings before the writes, between
// the two and after the commit, so the commit is known both alone and together with its writes.
// The samples go into two vectors that are read only after the store has gone out of scope. A
// round that leaves changes pending turns the exit code to 1, but the figures are still printed.
constexpr int kRounds = 200;
constexpr int kWrites = 100;
constexpr double kFrameBudgetUs = 1e6 / 60.0;

double Percentile(std::vector<double> v, double p) {
  std::sort(v.begin(), v.end());
  std::size_t index = static_cast<std::size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
  return v[index];
}

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  bool temporary = argc < 2;
  fs::path dir;
  if (temporary) {
    const char* tmp = getenv("TMPDIR");
    std::string pattern = (fs::path(tmp && *tmp ? tmp : "/tmp") / "leanway-bench-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::perror("mkdtemp");
      return 1;
    }
    dir = pattern;
  } else {
    dir = argv[1];
    fs::create_directories(dir);
  }

  struct Figures {
    std::vector<double> roundUs;   // the frame's writes and its EndFrame, on the main thread
    std::vector<double> commitUs;  // EndFrame alone
  };
  bool ok = true;
  // One mode: rounds paced at 60 fps, as frames are, so that a commit on the writer
  // thread has the rest of the frame to finish in.
  auto run = [&](bool background, const fs::path& folder) {
    Figures figures;
    lw::Log::SetConsoleLevel(lw::LogLevel::Warning);
    fs::create_directories(folder);
    auto store = lw::OpenStore(folder);
    if (background) store->CommitInBackground();
    using Clock = std::chrono::steady_clock;
    const auto frame = std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double, std::micro>(kFrameBudgetUs));
    auto tick = Clock::now();
    for (int round = 0; round < kRounds; ++round) {
      std::this_thread::sleep_until(tick);
      tick += frame;
      auto start = Clock::now();
      for (int n = 0; n < kWrites; ++n) {
        // Every value changes each round, so every write reaches the file.
        switch (n % 3) {
          case 0:
            store->SetInt("int" + std::to_string(n), round * kWrites + n);
            break;
          case 1:
            store->SetFloat("float" + std::to_string(n), round + n * 0.25f);
            break;
          default:
            store->SetString("text" + std::to_string(n), "Level_" + std::to_string(round));
            break;
        }
      }
      auto written = Clock::now();
      store->EndFrame();
      auto end = Clock::now();
      ok = ok && !store->failing() && (background || store->pendingChanges() == 0);
      figures.roundUs.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      figures.commitUs.push_back(std::chrono::duration<double, std::micro>(end - written).count());
    }
    ok = ok && store->Flush();
    return figures;
  };
  const Figures onMain = run(false, dir / "main");
  const Figures onWriter = run(true, dir / "writer");
  if (temporary) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  const double median = Percentile(onMain.commitUs, 0.5);
  const double p95 = Percentile(onMain.commitUs, 0.95);
  const double roundMedian = Percentile(onMain.roundUs, 0.5);
  const double bgMedian = Percentile(onWriter.commitUs, 0.5);
  const double bgP95 = Percentile(onWriter.commitUs, 0.95);
  const double bgMax = Percentile(onWriter.commitUs, 1.0);
  const double bgRoundMedian = Percentile(onWriter.roundUs, 0.5);
  std::printf("store: %d frames (60 fps) of %d writes + end of frame in %s\n", kRounds, kWrites,
              dir.string().c_str());
  std::printf(
      "  commit on the main thread: median %.1f us  p95 %.1f us  (%.3f / %.3f of a frame)\n",
      median, p95, median / kFrameBudgetUs, p95 / kFrameBudgetUs);
  std::printf(
      "  on the writer thread, what the frame waits: median %.1f us  p95 %.1f us  max %.1f us\n",
      bgMedian, bgP95, bgMax);
  std::printf("  writes + end of frame median: %.1f us main thread, %.1f us writer thread\n",
              roundMedian, bgRoundMedian);
  std::printf(
      "{\"bench\":\"store\",\"writes\":%d,\"rounds\":%d,\"commit_us\":%.1f,\"p95_us\":%.1f,"
      "\"round_us\":%.1f,\"frame_budget_ratio\":%.4f,\"p95_budget_ratio\":%.4f,"
      "\"writer_commit_us\":%.1f,\"writer_p95_us\":%.1f,\"writer_max_us\":%.1f,"
      "\"writer_round_us\":%.1f,\"writer_p95_budget_ratio\":%.4f,\"ok\":%s,\"cpus\":%d}\n",
      kWrites, kRounds, median, p95, roundMedian, median / kFrameBudgetUs, p95 / kFrameBudgetUs,
      bgMedian, bgP95, bgMax, bgRoundMedian, bgP95 / kFrameBudgetUs, ok ? "true" : "false",
      BenchCpus());
  return ok ? 0 : 1;
}
