// Opening the dictionaries of a preferences object.
#include "server/engine/DictionarySetFromPreferences.h"

#include "core/model/DictionaryLearningInterface_.h"
#include "core/files/FileException.h"
#include "core/files/LearningWeightsPath.h"
#include "core/files/LongPath.h"
#include "core/preferences/PreferencesHolder.h"
#include "core/files/Shortcut.h"
#include "dictionary/configuration/DictionaryLocator.h"
#include "dictionary/configuration/DictionaryPreferences.h"
#include "dictionary/model/DictionaryRep_.h"
#include "dictionary/compiled/DictionaryRep_EX_50Compiled.h"
#include "platform/CodePage.h"
#include "platform/FileSystem.h"
#include "platform/HResult.h"
#include "server/DictionarySetExceptions.h"
#include "server/ITranslationErrorHelper.h"
#include "server/preferences/DecorePrefsCache.h"
#include "server/preferences/DictionaryOpeners.h"
#include "userdict/com/UDFileEJROT.h"
#include "userdict/model/DictionaryRep_EX_50UserDict.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <optional>
#include <string_view>

namespace {

// Turns the locators in a preferences object into open dictionaries and a register of their names
// and numbers. OpenDictionaries settles the learning directory first, then takes each locator in
// order, opens it through OpenDictionaryBySuffix and registers it unless its name is already
// known. One counter runs through the whole pass, so user dictionaries get consecutive numbers.
// Failures leave as exceptions; only trouble with learning weights is reduced to a warning.
// UseDictionarySetOpeners hands the same functions to the preferences code as its default openers.
constexpr char kFileUrlPrefix[] = "file:///";
constexpr char kBuiltinUrlPrefix[] = "builtin://";

// The learning-weights file could not be computed or attached.
constexpr int32_t kLearningWeightsWarningSeverity = 2;
constexpr int32_t kLearningWeightsWarningCode = 16;

// Folds only A to Z, so the result does not depend on the locale; texts of different length never
// match.
bool EqualsIgnoringAsciiCase(const std::string& text, const char* expected) {
  const std::string other(expected);
  return std::equal(text.begin(), text.end(), other.begin(), other.end(), [](char a, char b) {
    const auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    return lower(a) == lower(b);
  });
}

// "UseLearning" read as a decimal integer is not 0; a value that cannot be read counts as absent.
bool UseLearning(const PreferencesHolder& holder) {
  std::u16string value;
  try {
    value = ReadPreferenceValue(holder, u"UseLearning");
  } catch (...) {
    return false;
  }
  // Scans digits without building a number, so a long value cannot overflow. " -07" skips the
  // space, sign and 0, then returns true at 7; "0x1" stops at x and gives false.
  std::size_t at = 0;
  while (at < value.size() && (value[at] == u' ' || (value[at] >= u'\t' && value[at] <= u'\r'))) {
    ++at;
  }
  if (at < value.size() && (value[at] == u'+' || value[at] == u'-')) ++at;
  for (; at < value.size() && value[at] >= u'0' && value[at] <= u'9'; ++at) {
    if (value[at] != u'0') return true;
  }
  return false;
}

// An absolute path without "." or ".." components names one directory as it stands; a doubled
// or trailing separator changes nothing.
bool IsFullPath(const std::string& directory) {
  if (directory.empty() || directory.front() != '/') return false;
  std::size_t start = 0;
  // The bound includes size() so that the part after the last separator is checked too. "/a/.."
  // yields "", "a" and "..", and the last one rejects it.
  while (start <= directory.size()) {
    std::size_t end = directory.find_first_of("/\\", start);
    if (end == std::string::npos) end = directory.size();
    const std::string_view part(directory.data() + start, end - start);
    if (part == "." || part == "..") return false;
    start = end + 1;
  }
  return true;
}

// The learning directory, or nothing when learning is off.
std::optional<std::string> LearningDirectory(const PreferencesHolder& holder) {
  // With learning off the directory is not even read, so a missing or relative one causes no error
  // then.
  if (!UseLearning(holder)) return std::nullopt;
  const std::u16string text = ReadPreferenceValue(holder, u"LearningDirectory");
  const std::string directory = StripFileUrlPrefix(
      platform::WideToMultiByte(platform::CP_ACP, text).value_or(std::string()));
  if (directory.empty()) throw UseLearningButNoLearningDirectorySpecified();
  if (!IsFullPath(directory)) throw LearningDirectoryNotFullPath(directory.c_str());
  return directory;
}

void AttachLearningWeights(const Dictionary_EX& dictionary, const std::string& path,
                           const char* learningDirectory, platform::IDispatch* errorInterface) {
  // Weights are optional: whatever is thrown here becomes a warning, and the caller goes on with
  // the dictionary it has already opened.
  try {
    DictionaryLearningInterface_<FinePOS_EX, Paraphrase_EX>* learning =
        dictionary.GetLearningInterface(/*requireAvailable=*/false);
    if (learning == nullptr) return;
    const std::string weights = OpenLearningWeights(path.c_str(), learningDirectory);
    learning->AttachStatsFile(weights.c_str());
  } catch (...) {
    ITranslationErrorHelper(errorInterface)
        .ReportError(kLearningWeightsWarningSeverity, kLearningWeightsWarningCode, nullptr, nullptr,
                     nullptr, nullptr, nullptr);
  }
}

Dictionary_EX OpenUserDictionary(const std::string& path, const char* learningDirectory,
                                 uint16_t& counter) {
  const std::u16string widePath =
      platform::MultiByteToWide(platform::CP_ACP, path).value_or(std::u16string());
  platform::ComPtr<IUDFile> file = OpenUserDictionaryFile(widePath, /*mode=*/1);
  Dictionary_EX dictionary = NewUserDictionary_EX_50(file.Get(), /*editable=*/true);
  file.Reset();
  // The counter moves only after the file has opened, so a failed open uses up no number. Starting
  // from 10000, the first user dictionary gets 10001.
  dictionary.GetRep()->SetDictionaryNumber(++counter);
  if (learningDirectory != nullptr) DictionaryRep_EX_50UserDict::EnableStatistics(dictionary, true);
  return dictionary;
}

}  // namespace

// sizeof counts the terminating null, hence the minus one: 8 characters are cut.
std::string StripFileUrlPrefix(const std::string& text) {
  return HasFileUrlPrefix(text) ? text.substr(sizeof(kFileUrlPrefix) - 1) : text;
}

std::string AddFileUrlPrefix(const std::string& path) { return kFileUrlPrefix + path; }

std::string PathExtension(const std::string& path) {
  const std::size_t separator = path.find_last_of("/\\");
  const std::size_t nameStart = separator == std::string::npos ? 0 : separator + 1;
  const std::size_t dot = path.rfind('.');
  // A dot before the name belongs to a directory: in "/a.b/c" the dot is at 2 and the name starts
  // at 5, so the extension is empty.
  if (dot == std::string::npos || dot < nameStart) return {};
  return path.substr(dot);
}

bool HasSystemDictionarySuffix(const std::string& path) {
  return EqualsIgnoringAsciiCase(PathExtension(path), ".sdes");
}

// Every locator ending in ".sdes" gets the same name, whatever its directory. For the others the
// prefix is stripped and put back, so a path given with or without it is registered under one
// name.
std::string RecordedDictionaryName(const std::string& locator) {
  const std::string path = StripFileUrlPrefix(locator);
  if (HasSystemDictionarySuffix(path)) {
    return std::string(kBuiltinUrlPrefix) + kSystemDictionaryFileName;
  }
  return AddFileUrlPrefix(path);
}

int OpenDictionaryFileDescriptor(const std::string& path) {
  std::string resolved;
  // Both failures name the path as the caller gave it, not the shortcut's target. The descriptor
  // returned on success is handed over to the caller.
  if (!ResolveShortcutChain(path.c_str(), resolved)) throw FileException(path.c_str(), 0);
  const int descriptor = ::open(resolved.c_str(), O_RDONLY | O_CLOEXEC);
  if (descriptor < 0) throw FileException(path.c_str(), 0);
  return descriptor;
}

Dictionary_EX OpenDictionaryBySuffix(const std::string& path, const char* learningDirectory,
                                     platform::IDispatch* errorInterface, uint16_t& counter) {
  try {
    const std::string extension = PathExtension(path);
    if (EqualsIgnoringAsciiCase(extension, ".qbues")) {
      return OpenUserDictionary(path, learningDirectory, counter);
    }
    if (EqualsIgnoringAsciiCase(extension, ".sdes") || EqualsIgnoringAsciiCase(extension, ".tdes")) {
      // A compiled dictionary leaves the counter alone; only user dictionaries are numbered from
      // it.
      Dictionary_EX dictionary = OpenCompiledDictionaryFile(OpenDictionaryFileDescriptor(path));
      if (learningDirectory != nullptr) {
        AttachLearningWeights(dictionary, path, learningDirectory, errorInterface);
      }
      return dictionary;
    }
    throw FileException(path.c_str(), 0);
  } catch (FileException& failure) {
    // Whatever file failed inside, the caller learns which dictionary it was; the class stays.
    failure.SetFileName(path.c_str());
    throw;
  } catch (int32_t result) {
    // Handlers of one try block do not catch each other's exceptions, so this FileException must
    // carry the path itself. Other HRESULTs pass through unchanged.
    if (result == platform::STG_E_LOCKVIOLATION) throw FileException(path.c_str(), 0);
    throw;
  }
}

Dictionary_EX OpenDefaultSystemDictionary(const char16_t* learningDirectory) {
  // Keeps a null directory (no learning) apart from an empty one, and owns the narrowed text that
  // the c_str() below points into until the call returns.
  std::optional<std::string> directory;
  if (learningDirectory != nullptr) {
    directory = platform::WideToMultiByte(platform::CP_ACP, learningDirectory).value_or("");
  }
  uint16_t counter = kFirstUserDictionaryCounter;
  return OpenDictionaryBySuffix(GetModuleDirectory() + kSystemDictionaryFileName,
                                directory ? directory->c_str() : nullptr, nullptr, counter);
}

void UseDictionarySetOpeners() {
  static std::once_flag once;
  std::call_once(once, [] {
    SetDefaultDictionaryOpeners(DictionaryOpeners{
        [](DecorePrefsCache& cache, platform::IUnknown* preferences,
           platform::IDispatch* errorInterface) {
          OpenDictionaries(cache.dictionarySet, preferences, errorInterface);
        },
        [](const std::string& path, platform::IDispatch* errorInterface) {
          // Opens the dictionary only to see whether it can be opened: the result is dropped at
          // once, and the private counter takes no number from a real opening.
          uint16_t counter = kFirstUserDictionaryCounter;
          OpenDictionaryBySuffix(path, nullptr, errorInterface, counter);
        }});
  });
}

void OpenDictionaries(PreferencesDictionarySet& set, platform::IUnknown* preferences,
                      platform::IDispatch* errorInterface) {
  const PreferencesHolder holder = MakePreferencesHolder(preferences);
  set.dictionaries.clear();
  set.pendingDictionaries.clear();

  // Comes before the loop so that a bad learning setting throws before any dictionary is opened.
  // The optional must outlive the loop, since learning points into it.
  const std::optional<std::string> learningDirectory = LearningDirectory(holder);
  const char* learning = learningDirectory ? learningDirectory->c_str() : nullptr;
  uint16_t counter = kFirstUserDictionaryCounter;
  int systemDictionaries = 0;

  for (const std::string& locator : GetDictionaryLocators(preferences)) {
    std::string path = StripFileUrlPrefix(locator);
    const std::string name = RecordedDictionaryName(locator);
    const bool system = HasSystemDictionarySuffix(path);
    if (system) {
      // The locator's own directory is ignored: a system dictionary is opened from the program's
      // directory.
      path = GetModuleDirectory() + kSystemDictionaryFileName;
      ++systemDictionaries;
    }
    set.dictionaries.push_back(OpenDictionaryBySuffix(path, learning, errorInterface, counter));

    // A repeated name stays open in set.dictionaries but is not registered again, so that list can
    // be longer than the registered ones. Skipping here also spares a compiled dictionary listed
    // twice from clashing with its own number below.
    if (std::find(set.registeredNames.begin(), set.registeredNames.end(), name) !=
        set.registeredNames.end()) {
      continue;
    }
    const int32_t number = set.dictionaries.back().GetRep()->GetDictionaryNumber() & 0xFFFF;
    if (std::find(set.registeredNumbers.begin(), set.registeredNumbers.end(), number) !=
        set.registeredNumbers.end()) {
      if (system) throw TooManySystemDictionariesSpecified();
      throw MoreThanOneTDWithSameIDSpecified();
    }
    set.registeredNames.push_back(name);
    set.registeredNumbers.push_back(number);
  }

  // Two system locators share one name, so the second skips the number check above; only this
  // count catches them.
  if (systemDictionaries == 0 && !set.allowNoSystemDictionary) throw NoSystemDictionarySpecified();
  if (systemDictionaries > 1) throw TooManySystemDictionariesSpecified();
}
