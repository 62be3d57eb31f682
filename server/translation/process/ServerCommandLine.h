// What the server's command line asks for: registering, unregistering, or serving.
#pragma once

#include <string_view>

enum class ServerAction { Serve, Register, Unregister };

// A switch is "-" or "/" followed by "RegServer" or "UnregServer" (any letter case) and nothing
// else up to the end of the line; each "-" or "/" is tried in turn. Anything else, a further
// switch after RegServer included, is a normal start.
ServerAction ParseServerCommandLine(std::string_view commandLine);
