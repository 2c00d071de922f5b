// The bike garage: ownership display, choosing an owned bike, buying with exactly the
// price and one coin short, the purchase counter and the unlock-all flag.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "menus/car_selection.h"
#include "menus/garage_fixture.h"
#include "platform/core/engine.h"
#include "platform/store/store.h"

namespace {

class CarSelectionTest : public GarageTest {
 protected:
  // A garage of bikes with these prices, a game-mode panel and a coin store, all under
  // the menu; `withWallet` adds the live wallet holding `balance`.
  void MakeGarage(std::vector<int> prices, int balance = 0, bool withWallet = true) {
    build = [this, prices, balance, withWallet] {
      if (withWallet)
        Wallet(balance);
      else
        lw::PlayerPrefs::SetInt("TotalCurrency", balance);
      panel = lw::NewGameObject("GaragePanel");
      modePanel = Inactive("ModePanel");
      coinStore = Inactive("CoinStore");
      garage = panel->AddComponent<CarSelection>();
      garage->GameModeSelectionPanel = modePanel;
      garage->CoinStorePanel = coinStore;
      locks.clear();
      buys.clear();
      for (std::size_t i = 0; i < prices.size(); ++i) {
        players bike;
        bike.Name = "Bike " + std::to_string(i);
        bike.Price = prices[i];
        locks.push_back(lw::NewGameObject("Lock", panel->transform()));
        buys.push_back(lw::NewGameObject("Buy", panel->transform()));
        bike.LockImage = locks.back();
        bike.BuyButton = buys.back();
        garage->AllPlayers.push_back(bike);
      }
    };
    LoadMenu();
  }

  std::vector<bool> Locked() const {
    std::vector<bool> out;
    for (std::size_t i = 0; i < locks.size(); ++i) {
      EXPECT_EQ(locks[i]->activeSelf(), buys[i]->activeSelf()) << "bike " << i;
      out.push_back(locks[i]->activeSelf());
    }
    return out;
  }

  lw::GameObject* panel = nullptr;
  lw::GameObject* modePanel = nullptr;
  lw::GameObject* coinStore = nullptr;
  CarSelection* garage = nullptr;
  std::vector<lw::GameObject*> locks, buys;
};

TEST_F(CarSelectionTest, AFreshStoreOwnsOnlyBikeZero) {
  MakeGarage({0, 100, 200, 300});
  EXPECT_EQ(Stored("Car0"), 1);
  EXPECT_EQ(Locked(), (std::vector<bool>{false, true, true, true}));
  EXPECT_EQ(CarSelection::Static.get(), garage);
}

TEST_F(CarSelectionTest, AnOwnedBikeIsChosenOnceUntilTheGarageReopens) {
  lw::PlayerPrefs::SetInt("Car2", 1);
  MakeGarage({0, 100, 200});
  garage->SelectCar(2);
  EXPECT_EQ(Stored("CurrentCar"), 2);
  EXPECT_TRUE(modePanel->activeSelf());
  EXPECT_EQ(Menu(), 5);
  EXPECT_EQ(Previous(), 1);
  EXPECT_EQ(sounds, (std::vector<std::string>{"Click"}));

  garage->SelectCar(0);  // ignored: a choice is under way
  EXPECT_EQ(Stored("CurrentCar"), 2);
  EXPECT_EQ(sounds.size(), 1u);

  // Coming back to the garage clears the guard.
  panel->SetActive(false);
  panel->SetActive(true);
  garage->SelectCar(0);
  EXPECT_EQ(Stored("CurrentCar"), 0);
  // The mode panel was active already: it is tweened, not re-activated.
  EXPECT_EQ(tweens, (std::vector<std::string>{"ModeSelectionPanel"}));
}

TEST_F(CarSelectionTest, BuyingWithExactlyThePriceOrOneCoinShort) {
  struct Case {
    int balance;
    bool bought;
  };
  for (const Case& c : {Case{500, true}, Case{499, false}}) {
    SCOPED_TRACE("balance " + std::to_string(c.balance));
    NewProgram();
    sounds.clear();
    MakeGarage({0, 500, 900}, c.balance);
    garage->SelectCar(1);
    if (c.bought) {
      EXPECT_EQ(Stored("TotalCurrency"), 0);
      EXPECT_EQ(Stored("Car1"), 1);
      EXPECT_EQ(Stored("CurrentCar"), 1);
      EXPECT_EQ(Locked(), (std::vector<bool>{false, false, true}));
      EXPECT_EQ(sounds, (std::vector<std::string>{"Click", "CoinIncrement"}));
      EXPECT_FALSE(coinStore->activeSelf());
      // The mode panel follows 0.3 s later, and no other bike can be chosen meanwhile.
      world.Step(15);
      EXPECT_FALSE(modePanel->activeSelf());
      garage->SelectCar(0);
      EXPECT_EQ(Stored("CurrentCar"), 1);
      world.Step(4);
      EXPECT_TRUE(modePanel->activeSelf());
      EXPECT_EQ(Menu(), 5);
    } else {
      EXPECT_EQ(Stored("TotalCurrency"), 499);
      EXPECT_EQ(Stored("Car1", 0), 0);
      EXPECT_EQ(Stored("CurrentCar"), -1);
      EXPECT_EQ(Stored("UnlockAll"), -1);
      EXPECT_EQ(Locked(), (std::vector<bool>{false, true, true}));
      EXPECT_TRUE(coinStore->activeSelf());
      EXPECT_EQ(Menu(), 6);
      EXPECT_EQ(Previous(), 1);
      world.Step(30);
      EXPECT_FALSE(modePanel->activeSelf());
      // The shortage cleared the guard: the next choice is handled at once.
      garage->SelectCar(0);
      EXPECT_EQ(Stored("CurrentCar"), 0);
    }
  }
}

TEST_F(CarSelectionTest, APurchaseCountsTheWalletLabelDown) {
  MakeGarage({0, 300}, 1000);
  garage->SelectCar(1);
  world.Step(1);
  const int early = std::stoi(walletLabel->text);
  EXPECT_GT(early, 700);
  EXPECT_LE(early, 1000);
  world.StepSeconds(1.6);
  EXPECT_EQ(walletLabel->text, "700");
  EXPECT_EQ(Stored("TotalCurrency"), 700);
}

TEST_F(CarSelectionTest, WithoutALiveWalletAPurchaseStillPays) {
  MakeGarage({0, 300}, 1000, false);
  garage->SelectCar(1);
  EXPECT_EQ(Stored("TotalCurrency"), 700);
  EXPECT_EQ(Stored("Car1"), 1);
}

TEST_F(CarSelectionTest, AStoredThreeIsNotOwnership) {
  lw::PlayerPrefs::SetInt("Car1", 3);
  MakeGarage({0, 100}, 100);
  EXPECT_EQ(Locked(), (std::vector<bool>{false, true}));
  garage->SelectCar(1);
  EXPECT_EQ(Stored("Car1"), 1);
  EXPECT_EQ(Stored("TotalCurrency"), 0);
}

TEST_F(CarSelectionTest, TheLastPurchaseUnlocksEveryBikeFromTheNextStart) {
  MakeGarage({0, 10, 10, 10}, 100);
  const std::vector<int> counter = {1, 2, 2};
  const std::vector<int> flag = {-1, -1, 1};
  for (int bike = 1; bike <= 3; ++bike) {
    SCOPED_TRACE("purchase " + std::to_string(bike));
    panel->SetActive(false);
    panel->SetActive(true);
    garage->SelectCar(bike);
    EXPECT_EQ(Stored("UnlockAll"), counter[bike - 1]);
    EXPECT_EQ(Stored("UnlockAllCars"), flag[bike - 1]);
  }
  EXPECT_EQ(Stored("TotalCurrency"), 70);

  // A bike added by a later version is owned at once once everything was bought.
  MakeGarage({0, 10, 10, 10, 10}, 0);
  EXPECT_EQ(Locked(), (std::vector<bool>{false, false, false, false, false}));
  EXPECT_EQ(Stored("Car4"), 1);
}

TEST_F(CarSelectionTest, MissingLockImagesAndUnknownBikes) {
  MakeGarage({0, 50}, 50);
  garage->AllPlayers[1].LockImage.reset();
  garage->UpdateCarStatuts();
  EXPECT_TRUE(buys[1]->activeSelf());  // display skipped for that bike

  garage->SelectCar(7);
  EXPECT_TRUE(world.log().Contains("no bike 7", lw::LogLevel::Warning));
  EXPECT_TRUE(sounds.empty());

  garage->SelectCar(1);  // still bought normally
  EXPECT_EQ(Stored("Car1"), 1);
  EXPECT_FALSE(buys[1]->activeSelf());
}

}  // namespace
