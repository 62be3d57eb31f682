// The server's command-line switch.
#include "server/translation/process/ServerCommandLine.h"

#include <algorithm>

namespace {

bool EqualIgnoringCase(std::string_view a, std::string_view b) {
  // Folds A to Z only, so the result does not depend on the locale.
  auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c; };
  // The sizes must be compared first, because std::equal reads as many characters from b as a has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) { return lower(x) == lower(y); });
}

}  // namespace

// For "/x -RegServer" the first token is "x -RegServer", which matches nothing; the search resumes
// after the slash, and the second token "RegServer" gives Register.
ServerAction ParseServerCommandLine(std::string_view commandLine) {
  std::size_t separator = commandLine.find_first_of("-/");
  while (separator != std::string_view::npos) {
    // The whole rest of the line must be the switch.
    const std::string_view token = commandLine.substr(separator + 1);
    if (EqualIgnoringCase(token, "UnregServer")) return ServerAction::Unregister;
    if (EqualIgnoringCase(token, "RegServer")) return ServerAction::Register;
    separator = commandLine.find_first_of("-/", separator + 1);
  }
  return ServerAction::Serve;
}
