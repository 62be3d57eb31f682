// The grammar compiled into the program at build time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "grammar/GrammarLineMap.h"
#include "grammar/GrammarTables.h"

// The embedded image bytes (resource "Grammar"/"Engine").
std::span<const uint8_t> BuiltInGrammarImage();

// Loads the embedded image; throws GrammarLoadError if it does not load, which a build that
// compiled it should rule out.
std::unique_ptr<const GrammarTables> LoadBuiltInGrammar();

// The line map of the embedded image's tree rules (resource "GrammarLines"/"Engine"); throws
// GrammarLoadError if the program holds none or it does not describe the embedded image.
GrammarLineMap LoadBuiltInGrammarLineMap();
