// The grammar compiled into the program at build time.
#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "grammar/GrammarLineMap.h"
#include "grammar/GrammarTables.h"

// The embedded image bytes (resource "Grammar"/"Engine").
std::span<const uint8_t> BuiltInGrammarImage();

// The embedded image's tree-rule indexes as index-grammar saved them (resource
// "GrammarIndex"/"Engine"); empty when the program holds none.
std::span<const uint8_t> BuiltInTreeRuleIndexImage();

// Loads the embedded image; throws GrammarLoadError if it does not load, which a build that
// compiled it should rule out.
std::unique_ptr<const GrammarTables> LoadBuiltInGrammar();

// The line map of the embedded image's tree rules (resource "GrammarLines"/"Engine"); throws
// GrammarLoadError if the program holds none or it does not describe the embedded image.
GrammarLineMap LoadBuiltInGrammarLineMap();
