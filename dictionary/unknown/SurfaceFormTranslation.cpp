// The surface-form marker of translations.
#include "dictionary/unknown/SurfaceFormTranslation.h"

// Replaces a leading marker with the surface form and keeps what follows: the marker plus "s"
// turns "Foo" into "Foos".
std::string ExpandSurfaceFormTranslation(std::string_view translation,
                                         std::string_view surfaceForm) {
  const std::string_view marker = kUseSurfaceFormTranslation;
  if (!translation.starts_with(marker)) return std::string(translation);
  std::string text(surfaceForm);
  text.append(translation.substr(marker.size()));
  return text;
}
