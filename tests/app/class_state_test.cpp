// Class-wide state: every registered field starts afresh with each new engine, and every
// class-wide field of the game that this program holds is registered. The second check
// reads the program's own symbol table, so a field added to a game class and left out of
// the registry fails here without anyone having to list it.
#include "platform/core/class_state.h"

#include <cxxabi.h>
#include <elf.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/headless.h"
#include "platform/core/engine.h"

namespace {

std::string Demangle(const char* name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> out(abi::__cxa_demangle(name, nullptr, nullptr, &status),
                                             std::free);
  return status == 0 && out ? std::string(out.get()) : std::string(name);
}

// Names of the data objects in writable, initialised-at-start sections (.data, .bss) of
// this program: where mutable class-wide fields live. Constants sit in read-only sections.
std::vector<std::string> WritableDataSymbols() {
  std::ifstream in("/proc/self/exe", std::ios::binary | std::ios::ate);
  std::vector<char> image(static_cast<std::size_t>(std::max<std::streamoff>(0, in.tellg())));
  in.seekg(0);
  in.read(image.data(), static_cast<std::streamsize>(image.size()));
  std::vector<std::string> out;
  if (image.size() < sizeof(Elf64_Ehdr)) return out;
  Elf64_Ehdr header;
  std::memcpy(&header, image.data(), sizeof header);
  if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0) return out;
  std::vector<Elf64_Shdr> sections(header.e_shnum);
  std::memcpy(sections.data(), image.data() + header.e_shoff, header.e_shnum * sizeof(Elf64_Shdr));
  const char* sectionNames = image.data() + sections[header.e_shstrndx].sh_offset;
  auto writableData = [&](std::size_t index) {
    if (index == 0 || index >= sections.size()) return false;
    const std::string name = sectionNames + sections[index].sh_name;
    return name == ".data" || name == ".bss" ||
           (name.rfind(".data.", 0) == 0 && name.rfind(".data.rel.ro", 0) != 0) ||
           name.rfind(".bss.", 0) == 0;
  };
  for (const Elf64_Shdr& s : sections) {
    if (s.sh_type != SHT_SYMTAB) continue;
    const char* names = image.data() + sections[s.sh_link].sh_offset;
    const auto* symbols = reinterpret_cast<const Elf64_Sym*>(image.data() + s.sh_offset);
    for (std::size_t i = 0; i < s.sh_size / sizeof(Elf64_Sym); ++i) {
      if (ELF64_ST_TYPE(symbols[i].st_info) != STT_OBJECT) continue;
      if (!writableData(symbols[i].st_shndx)) continue;
      out.push_back(Demangle(names + symbols[i].st_name));
    }
  }
  return out;
}

bool IsIdentifier(const std::string& s) {
  return !s.empty() && !std::isdigit(static_cast<unsigned char>(s[0])) &&
         std::all_of(s.begin(), s.end(), [](char c) {
           return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
         });
}

// "Class::field" split in two; false for anything else.
bool SplitField(std::string name, std::string& owner, std::string& field) {
  const std::string tag = "[abi:cxx11]";
  if (name.size() > tag.size() && name.ends_with(tag)) name.resize(name.size() - tag.size());
  const std::size_t at = name.find("::");
  if (at == std::string::npos) return false;
  owner = name.substr(0, at);
  field = name.substr(at + 2);
  return IsIdentifier(owner) && IsIdentifier(field);
}

// Data members of classes at global scope (where the game's classes are); engine,
// library and test-framework state and function-local statics are not.
std::set<std::string> GameClassFields(const std::vector<std::string>& symbols) {
  static const std::set<std::string> kForeign = {"std", "lw", "testing", "nlohmann", "CLI", "glm"};
  std::set<std::string> out;
  for (const std::string& name : symbols) {
    std::string owner, field;
    if (!SplitField(name, owner, field) || kForeign.count(owner) || field == "test_info_") continue;
    out.insert(owner + "::" + field);
  }
  return out;
}

std::set<std::string> RegisteredFieldNames() {
  std::set<std::string> out;
  for (const lw::ClassStateEntry& e : lw::ClassState::entries()) {
    std::string owner, field;
    if (SplitField(e.name, owner, field)) out.insert(e.name);
  }
  return out;
}

TEST(ClassState, EveryRegisteredFieldIsBackAtItsStartValueInANewEngine) {
  // The app's whole program is linked here: the game's fields and the engine's state.
  ASSERT_GE(lw::ClassState::entries().size(), 100u);
  {
    lw::Engine first;
    ASSERT_EQ(lw::ClassState::changed(), std::vector<std::string>{})
        << "a new engine starts with everything at its start value";
    for (const lw::ClassStateEntry& e : lw::ClassState::entries()) {
      e.dirty();
      EXPECT_FALSE(e.atStart()) << e.name << ": dirtying it changed nothing";
    }
  }
  lw::Engine second;
  EXPECT_EQ(lw::ClassState::changed(), std::vector<std::string>{})
      << "left over from the first engine";
}

TEST(ClassState, EveryClassWideFieldOfTheGameIsRegistered) {
  const std::set<std::string> found = GameClassFields(WritableDataSymbols());
  const std::set<std::string> registered = RegisteredFieldNames();
  ASSERT_GE(found.size(), 60u) << "the program's symbol table could not be read";
  std::vector<std::string> missing, unknown;
  std::set_difference(found.begin(), found.end(), registered.begin(), registered.end(),
                      std::back_inserter(missing));
  std::set_difference(registered.begin(), registered.end(), found.begin(), found.end(),
                      std::back_inserter(unknown));
  EXPECT_EQ(missing, std::vector<std::string>{}) << "class-wide fields nobody resets";
  EXPECT_EQ(unknown, std::vector<std::string>{}) << "registered under a name no field has";
  EXPECT_EQ(registered.size(), found.size());
}

// The program's own start: game code reached with no engine is a fault that stops the
// program, never a quiet stand-in engine.
TEST(ClassStateDeathTest, GameCodeWithNoEngineStopsTheProgram) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  ASSERT_FALSE(lw::Engine::HasCurrent());
  EXPECT_DEATH(lw::Engine::current(), "no engine is running");
}

}  // namespace
