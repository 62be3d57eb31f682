// Translates through the engine served by the translation server program, as any client in
// another process does: the engine is created with local-server activation, which starts the
// server when none runs.
#pragma once

#include <string>
#include <string_view>

// The Spanish text (or document, with html). The server translates with the system dictionary
// of its program directory. Reports of the engine are written to standard error as they come; a
// failure (the server is not registered or cannot be started, a failing call) throws
// std::runtime_error.
std::u16string TranslateThroughServer(std::u16string_view text, bool html);
