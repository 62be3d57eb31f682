// The translation that stands for the source word itself, given to words that no dictionary knows
// and to special tokens.
#pragma once

#include <string>
#include <string_view>

// A translation that begins with this marker is output as the source word's surface form
// followed by the rest of the translation; the marker alone gives the word unchanged.
inline constexpr char kUseSurfaceFormTranslation[] = "zxqUSE_SURFACE_FORM";

// The text a translation stands for when the source word was written surfaceForm: a translation
// without the marker is returned as it is.
std::string ExpandSurfaceFormTranslation(std::string_view translation,
                                         std::string_view surfaceForm);
