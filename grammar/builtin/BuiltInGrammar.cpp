// Finding and loading the grammar image that the build embedded.
#include "grammar/builtin/BuiltInGrammar.h"

#include <mutex>

#include "grammar/GrammarImage.h"
#include "grammar/GrammarLoadError.h"
#include "platform/ResourceTable.h"

void RegisterBuiltInGrammarResources();

std::span<const uint8_t> BuiltInGrammarImage() {
  static std::once_flag registered;
  std::call_once(registered, [] { RegisterBuiltInGrammarResources(); });
  const auto image = platform::FindResource("Grammar", "Engine");
  if (!image) throw GrammarLoadError("the program holds no built-in grammar image");
  return *image;
}

std::unique_ptr<const GrammarTables> LoadBuiltInGrammar() {
  return LoadGrammarImage(BuiltInGrammarImage());
}
