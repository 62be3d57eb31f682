// Finding and loading the grammar image that the build embedded.
#include "grammar/builtin/BuiltInGrammar.h"

#include <mutex>
#include <optional>
#include <string_view>

#include "grammar/GrammarImage.h"
#include "grammar/GrammarLoadError.h"
#include "platform/PagePopulation.h"
#include "platform/ResourceTable.h"

void RegisterBuiltInGrammarResources();

namespace {

std::optional<std::span<const uint8_t>> FindBuiltInResource(const char* type) {
  static std::once_flag registered;
  std::call_once(registered, [] { RegisterBuiltInGrammarResources(); });
  return platform::FindResource(type, "Engine");
}

}  // namespace

std::span<const uint8_t> BuiltInGrammarImage() {
  const auto image = FindBuiltInResource("Grammar");
  if (!image) throw GrammarLoadError("the program holds no built-in grammar image");
  return *image;
}

std::span<const uint8_t> BuiltInTreeRuleIndexImage() {
  const auto saved = FindBuiltInResource("GrammarIndex");
  if (!saved) return {};
  // Read whole when restored: its pages mapped in at once rather than one fault at a time.
  platform::PopulateForReading(*saved);
  return *saved;
}

std::unique_ptr<const GrammarTables> LoadBuiltInGrammar() {
  const std::span<const uint8_t> image = BuiltInGrammarImage();
  // Read whole: its pages mapped in at once rather than one fault at a time.
  platform::PopulateForReading(image);
  return LoadGrammarImage(image);
}

GrammarLineMap LoadBuiltInGrammarLineMap() {
  const auto bytes = FindBuiltInResource("GrammarLines");
  if (!bytes) throw GrammarLoadError("the program holds no line map of its built-in grammar");
  GrammarLineMap map = ReadGrammarLineMap(
      std::string_view(reinterpret_cast<const char*>(bytes->data()), bytes->size()));
  if (map.imageDigest != GrammarImageDigest(BuiltInGrammarImage())) {
    throw GrammarLoadError("the line map of the built-in grammar describes another image");
  }
  return map;
}
