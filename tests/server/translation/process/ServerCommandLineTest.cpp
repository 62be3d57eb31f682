// The server's command-line switch.
#include "server/translation/process/ServerCommandLine.h"

#include <gtest/gtest.h>

#include <string>

// Runs a table of command lines through the parser; the expected values fit one rule: what follows
// the last '-' or '/' must be exactly the switch, in any case. Thus "--RegServer" registers, while
// the trailing space in "-RegServer " and the missing sign in "RegServer" both give a normal
// start.
TEST(ServerCommandLine, ASwitchIsRecognisedOnlyAtTheEndOfTheLine) {
  const struct {
    std::string line;
    ServerAction expected;
  } cases[] = {
      {"-RegServer", ServerAction::Register},
      {"/RegServer", ServerAction::Register},
      {"-regserver", ServerAction::Register},
      {"/UNREGSERVER", ServerAction::Unregister},
      {"-Embedding /UnregServer", ServerAction::Unregister},
      {"x-y /RegServer", ServerAction::Register},
      // A further switch after the slash and RegServer: a normal start.
      {"/RegServer -Embedding", ServerAction::Serve},
      {"-RegServer ", ServerAction::Serve},
      {"RegServer", ServerAction::Serve},
      {"--RegServer", ServerAction::Register},
      {"-Reg", ServerAction::Serve},
      {"-Embedding", ServerAction::Serve},
      {"", ServerAction::Serve},
  };
  for (const auto& c : cases) EXPECT_EQ(ParseServerCommandLine(c.line), c.expected) << c.line;
}
