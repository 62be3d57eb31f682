// The three grammar code texts a parse node keeps from the feature bundle of its chart item.
#pragma once

#include <cstdint>
#include <span>

#include "core/features/FeatureTables.h"
#include "translator/tree/ParseNode.h"

// Writes FeatureBundle::Describe of positions A, B and C of the bundle into codes, each cut to
// kNodeCodeSize - 1 letters and padded with zeros to the end of its field.
void DescribeNodeCodes(const FeatureTables& tables, std::span<const uint16_t> bundle,
                       char (&codes)[3][kNodeCodeSize]);
