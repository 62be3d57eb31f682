// Spanish gender and number agreement: feature templates, agreement bits of a description and
// the phrase agreement pass.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "grammar/TransferTables.h"

struct ParseNode;

// The default feature string of a part-of-speech class ("NMS0_0_0" for class 3).
std::string FeatureTemplate(uint32_t posClass);
// Bit 0 from "gen" (m 0, f 1), bit 1 from "num" (s 0, p 1) of "key=value,key=value".
uint32_t AgreementBits(std::string_view description);
// Gives each phrase the gender, number and person of the nouns its elements join.
void ApplyPhraseAgreement(const TransferTables& tables, ParseNode* root);
// The node's Spanish text becomes its paraphrase's form for the description ("" without one).
void ApplyAgreementForm(ParseNode& node, std::string_view description);
