// Companion codes: grammar codes in lower case that name a construction another reading of the
// sentence must supply ("from_to" wants its "to").
#pragma once

#include <string_view>

// Codes that always count as supplied.
bool IsBuiltInCompanionCode(std::string_view code);

// The code begins with an ASCII lower-case letter.
bool IsCompanionCode(std::string_view code);
