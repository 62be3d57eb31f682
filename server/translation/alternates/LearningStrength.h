// Learning from a user's choice of an alternative: how many steps one choice is worth, and one
// step on a dictionary sense.
#pragma once

#include <cstdint>
#include <string_view>

#include "core/model/HandlePair.h"
#include "platform/Com.h"

// "Weak" 1, "Normal" 2, "Strong" 3 in any letter case; anything else (empty included) 2.
uint32_t LearningStepsOf(std::string_view strength);

// The steps of the preferences object's "LearningStrength"; a value that cannot be read counts
// as empty.
uint32_t LearningStepsOfPreferences(platform::IUnknown* preferences);

// Raises the sense's learning weight by `steps` learning steps in the store of its dictionary
// (from 0 when none is stored; -1.0, the disabled mark, rises above it). A sense whose dictionary
// offers no available store learns nothing. A step that finds the store's file locked is
// dropped; the next one is still tried.
void LearnSense(const HandlePair& sense, uint32_t steps);
