// The conjugated forms that the lexicon lists for a verb node (tree-rule condition and action
// kind 55), so that the ending rules only make the forms of verbs the lexicon lacks.
#pragma once

#include <string>
#include <string_view>

struct ParseNode;
class Conjugations;

// The node's text with its verb in the form that the description names, as the conjugations
// give it, or "" when they give none (or the node holds no infinitive).
//
// The description is "tense" (the tense of the node's features: position 1 "_" present, "P"
// preterite, "M" imperfect, "F" future, "C" conditional, "D" participle, "G" gerund; persons 1-3
// and numbers S and P at positions 2 and 3) or a tense name ("present-subjunctive",
// "imperative", ...); a person and number after a blank ("imperative 2S") stand for those of the
// features. A participle is its masculine singular. The verb is the text's first word (after a
// leading "se ") when it ends in -ar, -er, -ir or -ír; the other words stay as they are ("se
// queja", "hago clic"). A reflexive verb's pronoun is that of its person ("me quejé"); a command
// takes it at its end ("levántate", "mantente en pie").
std::string LexiconVerbForm(const ParseNode& node, std::string_view description,
                            const Conjugations* conjugations);
