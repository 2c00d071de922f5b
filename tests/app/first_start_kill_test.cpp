// The first start's VR bonus is granted once and only once whatever happens: the program
// is killed right after each commit of a first start (menu, VR popup, its press), then
// started again, twice. The bonus must be in the wallet exactly once in the end, like the
// one-time starting coins, and the popup must come back while the bonus is still due.
// Each start is a child process, as a player's session is.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <memory>
#include <string>
#include <vector>

#include "app/headless.h"
#include "framework/pref_keys.h"
#include "platform/store/sqlite_store.h"
#include "platform/store/store.h"
#include "testkit/test_world.h"

namespace {

using lw::testkit::TempFolder;

constexpr int kFirstTimeCash = 1000;  // the menu's one-time starting coins
constexpr int kFirstRunBonus = 500;   // the VR popup's bonus

// Passes commits through; is killed right after the `killAt`-th one has gone through.
class KillAfterCommit : public lw::StoreBackend {
 public:
  KillAfterCommit(std::unique_ptr<lw::StoreBackend> inner, int killAt, int* commits)
      : inner_(std::move(inner)), killAt_(killAt), commits_(commits) {}
  bool Load(std::map<std::string, lw::StoreValue>& out) override { return inner_->Load(out); }
  bool Commit(const std::vector<lw::StoreChange>& changes) override {
    const bool ok = inner_->Commit(changes);
    if (ok && ++*commits_ == killAt_) raise(SIGKILL);
    return ok;
  }
  std::string Describe() const override { return inner_->Describe(); }
  std::string lastError() const override { return inner_->lastError(); }

 private:
  std::unique_ptr<lw::StoreBackend> inner_;
  int killAt_;
  int* commits_;
};

// One start of the program in a child: the menu, a press of the VR popup when it shows,
// a second of menu, quit. Returns the child's status; `commits` via the exit code.
int Start(const TempFolder& data, int killAt) {
  pid_t pid = fork();
  if (pid == 0) {
    int commits = 0;
    lw::app::RunOptions options;
    options.scene = "Splash";
    options.dataDir = data.path().string();
    options.seconds = 30;
    options.scriptText =
        "await scene Menu 10\nawait active MainMenu_Panel\nwait 0.5\npress? FirtTime_VRMode\n"
        "wait 1\nquit\n";
    options.wrapStore = [&](std::unique_ptr<lw::StoreBackend> inner) {
      return std::make_unique<KillAfterCommit>(std::move(inner), killAt, &commits);
    };
    const lw::app::RunResult r = lw::app::RunHeadless(options);
    _exit(r.exitCode != 0 ? 200 : commits);
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return status;
}

struct Saved {
  int wallet = 0;
  bool pending = false;
};
Saved Read(const TempFolder& data) {
  lw::Store store(std::make_unique<lw::SqliteStore>(data / lw::kStoreFileName));
  return {store.GetInt(PrefKeys::TotalCurrency), store.HasKey(PrefKeys::VRBonusPending)};
}

// Commits made by a first start that is not cut short.
int CommitsOfAFirstStart() {
  TempFolder data;
  const int status = Start(data, -1);
  EXPECT_TRUE(WIFEXITED(status));
  EXPECT_EQ(Read(data).wallet, kFirstTimeCash + kFirstRunBonus);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 0;
}

void KillAtEachCommit(int from, int to) {
  for (int k = from; k <= to; ++k) {
    SCOPED_TRACE("killed after commit " + std::to_string(k));
    TempFolder data;
    const int first = Start(data, k);
    ASSERT_TRUE(WIFSIGNALED(first) && WTERMSIG(first) == SIGKILL) << "status " << first;
    const int second = Start(data, -1);
    ASSERT_TRUE(WIFEXITED(second) && WEXITSTATUS(second) != 200);
    EXPECT_EQ(Read(data).wallet, kFirstTimeCash + kFirstRunBonus) << "after the second start";
    EXPECT_FALSE(Read(data).pending);
    const int third = Start(data, -1);
    ASSERT_TRUE(WIFEXITED(third) && WEXITSTATUS(third) != 200);
    EXPECT_EQ(Read(data).wallet, kFirstTimeCash + kFirstRunBonus) << "never twice";
  }
}

TEST(FirstStartKilled, TheBonusIsGrantedOnceWhereverTheStartIsCut) {
  const int commits = CommitsOfAFirstStart();
  ASSERT_GT(commits, 1);
  ASSERT_LT(commits, 40);
  KillAtEachCommit(1, commits);
}

}  // namespace
