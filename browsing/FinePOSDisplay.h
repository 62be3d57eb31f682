// The display rules applied to a fine part of speech of a dictionary entry: its grammar code
// text, its inflected forms selected by inflection name, and the text of a form with particles.
#pragma once

#include "core/model/FinePOS_EX.h"

#include <string>
#include <string_view>
#include <vector>

// GrammarSymbolNames of the fine POS's grammar symbol; empty for a symbol outside the list.
std::string FinePOSGrammarCodeName(const FinePOS_EX& finePOS);

// The members of the fine POS's inflected-form group (base first, in group order) whose form
// letters the inflection name selects. A hidden form is listed under no name.
std::vector<FinePOS_EX> InflectedFormsByName(const FinePOS_EX& finePOS,
                                             std::u16string_view inflectionName);

// The form's headword with the particles its grammar code carries (see the string overload).
std::u16string FormTextWithParticles(const FinePOS_EX& finePOS);

// FormTextWithParticles of every form InflectedFormsByName gives, in order.
std::vector<std::u16string> InflectionFormTexts(const FinePOS_EX& finePOS,
                                                std::u16string_view inflectionName);
