// Checked reads of the stored floats: a usable value is read as stored, anything else
// falls back to the first-run value (else the default) with one warning per read.
#include "framework/pref_values.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "framework/pref_keys.h"
#include "testkit/test_world.h"

namespace {

constexpr float kNan = std::numeric_limits<float>::quiet_NaN();
constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kMax = std::numeric_limits<float>::max();

struct Key {
  const char* key;
  float fallback;
  float good;  // a usable value, read back as it is
};
const Key kKeys[] = {
    {PrefKeys::SteerSpeed, 14, 22.5f},
    {PrefKeys::MusicVolume, 0.3f, 0.75f},
    {PrefKeys::FXVolume, 0.3f, 1},
    {PrefKeys::EngineVolume, 1, 0.5f},
};

// How the key is spoiled.
struct Bad {
  const char* name;
  void (*write)(lw::Store&, const char* key);
};
const Bad kBad[] = {
    {"NaN", [](lw::Store& s, const char* k) { s.SetFloat(k, kNan); }},
    {"+inf", [](lw::Store& s, const char* k) { s.SetFloat(k, kInf); }},
    {"-inf", [](lw::Store& s, const char* k) { s.SetFloat(k, -kInf); }},
    {"huge", [](lw::Store& s, const char* k) { s.SetFloat(k, kMax); }},
    {"negative", [](lw::Store& s, const char* k) { s.SetFloat(k, -0.5f); }},
    {"just above", [](lw::Store& s, const char* k) { s.SetFloat(k, 31); }},
    {"text", [](lw::Store& s, const char* k) { s.SetString(k, std::string(100000, '7')); }},
    {"int", [](lw::Store& s, const char* k) { s.SetInt(k, 1); }},
};

TEST(PrefValues, AUsableStoredFloatIsReadAsItIs) {
  for (const Key& k : kKeys) {
    lw::testkit::TestWorld world;
    world.store().SetFloat(k.key, k.good);
    EXPECT_EQ(PrefKeys::ReadFloat(k.key), k.good) << k.key;
    EXPECT_EQ(world.log().warnings(), 0) << k.key;
  }
  lw::testkit::TestWorld world;
  for (float edge : {PrefKeys::kSteerSpeedMin, PrefKeys::kSteerSpeedMax}) {
    world.store().SetFloat(PrefKeys::SteerSpeed, edge);
    EXPECT_EQ(PrefKeys::ReadFloat(PrefKeys::SteerSpeed), edge);
  }
  world.store().DeleteKey(PrefKeys::SteerSpeed);
  // Absent volumes read 0 as every float read does; an absent steering speed cannot steer.
  EXPECT_EQ(PrefKeys::ReadFloat(PrefKeys::MusicVolume), 0);
  EXPECT_EQ(world.log().warnings(), 0);
  EXPECT_EQ(PrefKeys::ReadFloat(PrefKeys::SteerSpeed), 14);
  EXPECT_EQ(world.log().warnings(), 1);
}

TEST(PrefValues, ABadStoredFloatFallsBackWithOneLineNamingTheKey) {
  for (const Key& k : kKeys) {
    for (const Bad& b : kBad) {
      SCOPED_TRACE(std::string(k.key) + " " + b.name);
      lw::testkit::TestWorld world;
      b.write(world.store(), k.key);
      EXPECT_EQ(PrefKeys::ReadFloat(k.key), k.fallback);
      ASSERT_EQ(world.log().warnings(), 1);
      const std::string& line = world.log().lines().back().second;
      EXPECT_NE(line.find(k.key), std::string::npos) << line;
      EXPECT_LT(line.size(), 200u) << "a stored text is not copied into the log";
      // Nothing saved is changed by a read.
      EXPECT_EQ(world.store().pendingChanges(), 1u);
    }
  }
}

}  // namespace
