// Running one of the lexical command-line tools and collecting what it prints.
#pragma once

#include <string>
#include <vector>

// Runs program (found on PATH when it has no '/') with the arguments, no shell in between,
// writes input to its standard input and returns its standard output; its standard error goes
// to ours. Throws LexiconImportError when it cannot be started, is killed or exits with a
// status other than 0.
std::string RunTool(const std::string& program, const std::vector<std::string>& arguments,
                    const std::string& input = std::string());
