// Synthesis time of every game sound (each built afresh, best of a few runs), against the
// 60 fps frame budget: a sound is built the first time a scene asks for it, so its cost
// lands in that frame. Prints one line per sound, then the figures as one JSON line.
#include "art/sounds.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>

#include "bench_cpus.h"
#include "platform/core/log.h"

int main() {
  constexpr int kRuns = 3;
  lw::Log::SetConsoleLevel(lw::LogLevel::Warning);
  const double budgetMs = 1000.0 / 60.0;
  std::string json = "{\"bench\":\"sounds\",\"sounds\":{";
  double total = 0, worst = 0;
  bool first = true;
  for (const auto& info : art::SoundCatalog()) {
    double best = 1e9;
    float seconds = 0;
    for (int run = 0; run < kRuns; ++run) {
      const auto t0 = std::chrono::steady_clock::now();
      const lw::AudioClip clip = art::SynthesizeSound(info.name);
      const auto t1 = std::chrono::steady_clock::now();
      best = std::min(best, std::chrono::duration<double, std::milli>(t1 - t0).count());
      seconds = clip ? clip->length : 0;
    }
    total += best;
    worst = std::max(worst, best);
    std::printf("%-16s %6.2f s of sound in %7.2f ms (%.2f frames)\n", info.name.c_str(), seconds,
                best, best / budgetMs);
    char entry[128];
    std::snprintf(entry, sizeof entry, "%s\"%s\":%.2f", first ? "" : ",", info.name.c_str(), best);
    first = false;
    json += entry;
  }
  char tail[160];
  std::snprintf(tail, sizeof tail,
                "},\"total_ms\":%.2f,\"worst_ms\":%.2f,\"worst_frames\":%.2f,\"cpus\":%d}", total,
                worst, worst / budgetMs, BenchCpus());
  std::printf("%s%s\n", json.c_str(), tail);
}
