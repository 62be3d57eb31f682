// The grammar compiled into the program at build time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "grammar/GrammarTables.h"

// The embedded image bytes (resource "Grammar"/"Engine").
std::span<const uint8_t> BuiltInGrammarImage();

// Loads the embedded image; throws GrammarLoadError if it does not load, which a build that
// compiled it should rule out.
std::unique_ptr<const GrammarTables> LoadBuiltInGrammar();
