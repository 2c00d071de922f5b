// Key names both ways.
#include "platform/input/key_code.h"

#include <cctype>
#include <iterator>

namespace lw {
namespace {

// One row of the name table. The key is stored although the row's index already implies it, so
// that the order can be checked at compile time. The names are views of string literals, so a view
// handed out by KeyName stays valid for the whole run.
struct Named {
  KeyCode key;
  std::string_view name;
};

// In enum order: a key's entry is at its own index.
constexpr Named kNames[] = {
    {KeyCode::None, "None"},
    {KeyCode::A, "A"},
    {KeyCode::B, "B"},
    {KeyCode::C, "C"},
    {KeyCode::D, "D"},
    {KeyCode::E, "E"},
    {KeyCode::F, "F"},
    {KeyCode::G, "G"},
    {KeyCode::H, "H"},
    {KeyCode::I, "I"},
    {KeyCode::J, "J"},
    {KeyCode::K, "K"},
    {KeyCode::L, "L"},
    {KeyCode::M, "M"},
    {KeyCode::N, "N"},
    {KeyCode::O, "O"},
    {KeyCode::P, "P"},
    {KeyCode::Q, "Q"},
    {KeyCode::R, "R"},
    {KeyCode::S, "S"},
    {KeyCode::T, "T"},
    {KeyCode::U, "U"},
    {KeyCode::V, "V"},
    {KeyCode::W, "W"},
    {KeyCode::X, "X"},
    {KeyCode::Y, "Y"},
    {KeyCode::Z, "Z"},
    {KeyCode::Alpha0, "Alpha0"},
    {KeyCode::Alpha1, "Alpha1"},
    {KeyCode::Alpha2, "Alpha2"},
    {KeyCode::Alpha3, "Alpha3"},
    {KeyCode::Alpha4, "Alpha4"},
    {KeyCode::Alpha5, "Alpha5"},
    {KeyCode::Alpha6, "Alpha6"},
    {KeyCode::Alpha7, "Alpha7"},
    {KeyCode::Alpha8, "Alpha8"},
    {KeyCode::Alpha9, "Alpha9"},
    {KeyCode::UpArrow, "UpArrow"},
    {KeyCode::DownArrow, "DownArrow"},
    {KeyCode::LeftArrow, "LeftArrow"},
    {KeyCode::RightArrow, "RightArrow"},
    {KeyCode::Space, "Space"},
    {KeyCode::Return, "Return"},
    {KeyCode::Escape, "Escape"},
    {KeyCode::Backspace, "Backspace"},
    {KeyCode::Tab, "Tab"},
    {KeyCode::Delete, "Delete"},
    {KeyCode::Insert, "Insert"},
    {KeyCode::Home, "Home"},
    {KeyCode::End, "End"},
    {KeyCode::PageUp, "PageUp"},
    {KeyCode::PageDown, "PageDown"},
    {KeyCode::LeftShift, "LeftShift"},
    {KeyCode::RightShift, "RightShift"},
    {KeyCode::LeftControl, "LeftControl"},
    {KeyCode::RightControl, "RightControl"},
    {KeyCode::LeftAlt, "LeftAlt"},
    {KeyCode::RightAlt, "RightAlt"},
    {KeyCode::Minus, "Minus"},
    {KeyCode::Equals, "Equals"},
    {KeyCode::Comma, "Comma"},
    {KeyCode::Period, "Period"},
    {KeyCode::Slash, "Slash"},
    {KeyCode::Backslash, "Backslash"},
    {KeyCode::Semicolon, "Semicolon"},
    {KeyCode::Quote, "Quote"},
    {KeyCode::LeftBracket, "LeftBracket"},
    {KeyCode::RightBracket, "RightBracket"},
    {KeyCode::BackQuote, "BackQuote"},
    {KeyCode::Keypad0, "Keypad0"},
    {KeyCode::Keypad1, "Keypad1"},
    {KeyCode::Keypad2, "Keypad2"},
    {KeyCode::Keypad3, "Keypad3"},
    {KeyCode::Keypad4, "Keypad4"},
    {KeyCode::Keypad5, "Keypad5"},
    {KeyCode::Keypad6, "Keypad6"},
    {KeyCode::Keypad7, "Keypad7"},
    {KeyCode::Keypad8, "Keypad8"},
    {KeyCode::Keypad9, "Keypad9"},
    {KeyCode::KeypadEnter, "KeypadEnter"},
    {KeyCode::F1, "F1"},
    {KeyCode::F2, "F2"},
    {KeyCode::F3, "F3"},
    {KeyCode::F4, "F4"},
    {KeyCode::F5, "F5"},
    {KeyCode::F6, "F6"},
    {KeyCode::F7, "F7"},
    {KeyCode::F8, "F8"},
    {KeyCode::F9, "F9"},
    {KeyCode::F10, "F10"},
    {KeyCode::F11, "F11"},
    {KeyCode::F12, "F12"},
    {KeyCode::JoystickButton0, "JoystickButton0"},
    {KeyCode::JoystickButton1, "JoystickButton1"},
    {KeyCode::JoystickButton2, "JoystickButton2"},
    {KeyCode::JoystickButton3, "JoystickButton3"},
    {KeyCode::JoystickButton4, "JoystickButton4"},
    {KeyCode::JoystickButton5, "JoystickButton5"},
    {KeyCode::JoystickButton6, "JoystickButton6"},
    {KeyCode::JoystickButton7, "JoystickButton7"},
    {KeyCode::JoystickButton8, "JoystickButton8"},
    {KeyCode::JoystickButton9, "JoystickButton9"},
    {KeyCode::JoystickButton10, "JoystickButton10"},
    {KeyCode::JoystickButton11, "JoystickButton11"},
    {KeyCode::JoystickButton12, "JoystickButton12"},
    {KeyCode::JoystickButton13, "JoystickButton13"},
    {KeyCode::JoystickButton14, "JoystickButton14"},
    {KeyCode::JoystickButton15, "JoystickButton15"},
};
// The array takes its size from its rows, so a key added to the enum before JoystickButton15
// without a row here stops the build.
static_assert(std::size(kNames) == kKeyCodeCount);
// The right number of rows is not enough: two swapped rows would make KeyName return the wrong
// text without any error. Each key's value must equal its index, as A, the first key after None,
// is 1 and sits at index 1.
static_assert([] {
  for (std::size_t i = 0; i < std::size(kNames); ++i) {
    if (static_cast<std::size_t>(kNames[i].key) != i) return false;
  }
  return true;
}());

// A further spelling for a key that already has a row in kNames.
struct Alias {
  std::string_view name;
  KeyCode key;
};

// Accepted when parsing but never given back: "Enter" parses to Return, whose KeyName is "Return".
// The spellings that name no side mean the left key. These are searched after kNames, so an alias
// spelled like a real key name would never be reached.
constexpr Alias kAliases[] = {
    {"Enter", KeyCode::Return},     {"Esc", KeyCode::Escape},
    {"Left", KeyCode::LeftArrow},   {"Right", KeyCode::RightArrow},
    {"Up", KeyCode::UpArrow},       {"Down", KeyCode::DownArrow},
    {"Back", KeyCode::Escape},      {"Shift", KeyCode::LeftShift},
    {"Ctrl", KeyCode::LeftControl}, {"Control", KeyCode::LeftControl},
    {"Alt", KeyCode::LeftAlt},
};

// Compares byte by byte. The lengths are compared first, which keeps the index in range for both
// views.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    // The cast matters: std::tolower is undefined for negative values other than EOF, and a plain
    // char holding a non-ASCII byte may be negative.
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

}  // namespace

// Looks the key up by position, which the checks on kNames make valid.
std::string_view KeyName(KeyCode key) {
  // A negative value turns into a huge unsigned one, so the single comparison below catches values
  // on both sides of the enum.
  const auto index = static_cast<std::size_t>(key);
  return index < std::size(kNames) ? kNames[index].name : kNames[0].name;
}

// Tries a single digit first, then the full names, then the aliases; the first match wins. An
// empty name matches no row and gives nullopt.
std::optional<KeyCode> ParseKeyCode(std::string_view name) {
  if (name.size() == 1 && name[0] >= '0' && name[0] <= '9') {
    // Relies on Alpha0 to Alpha9 being consecutive: "7" gives Alpha0 + 7, which is Alpha7. Only a
    // one-character name comes here, so "12" goes on to the tables and is found in neither.
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (name[0] - '0'));
  }
  // Index 0 is None: naming it is not naming a key.
  for (std::size_t i = 1; i < std::size(kNames); ++i) {
    if (SameIgnoringCase(kNames[i].name, name)) return kNames[i].key;
  }
  for (const Alias& alias : kAliases) {
    if (SameIgnoringCase(alias.name, name)) return alias.key;
  }
  return std::nullopt;
}

}  // namespace lw
