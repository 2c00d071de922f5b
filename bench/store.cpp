// Cost of one frame's saved-state commit: 100 writes, then the end-of-frame transaction
// on the SQLite file (write-ahead log, full sync), against the 60 fps frame budget.
// Usage: bench_store [folder] (default: a fresh folder under $TMPDIR or /tmp, removed after).
#include "platform/store/store.h"

#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench_cpus.h"
#include "platform/core/log.h"
#include "platform/store/sqlite_store.h"

namespace {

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

  std::vector<double> roundUs;
  std::vector<double> commitUs;
  bool ok = true;
  {
    lw::Log::SetConsoleLevel(lw::LogLevel::Warning);
    auto store = lw::OpenStore(dir);
    using Clock = std::chrono::steady_clock;
    for (int round = 0; round < kRounds; ++round) {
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
      ok = ok && store->PendingChanges() == 0;
      roundUs.push_back(std::chrono::duration<double, std::micro>(end - start).count());
      commitUs.push_back(std::chrono::duration<double, std::micro>(end - written).count());
    }
  }
  if (temporary) {
    std::error_code ec;
    fs::remove_all(dir, ec);
  }

  double median = Percentile(commitUs, 0.5);
  double p95 = Percentile(commitUs, 0.95);
  double roundMedian = Percentile(roundUs, 0.5);
  std::printf("store: %d rounds of %d writes + commit in %s\n", kRounds, kWrites,
              dir.string().c_str());
  std::printf("  commit  median %.1f us  p95 %.1f us  (%.3f / %.3f of a 60 fps frame)\n", median,
              p95, median / kFrameBudgetUs, p95 / kFrameBudgetUs);
  std::printf("  writes + commit median %.1f us\n", roundMedian);
  std::printf(
      "{\"bench\":\"store\",\"writes\":%d,\"rounds\":%d,\"commit_us\":%.1f,\"p95_us\":%.1f,"
      "\"round_us\":%.1f,\"frame_budget_ratio\":%.4f,\"p95_budget_ratio\":%.4f,\"ok\":%s,\"cpus\":%"
      "d}\n",
      kWrites, kRounds, median, p95, roundMedian, median / kFrameBudgetUs, p95 / kFrameBudgetUs,
      ok ? "true" : "false", BenchCpus());
  return ok ? 0 : 1;
}
