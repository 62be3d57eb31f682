// One report per exception class, made by a helper of its own and never letting a reporting
// failure replace the exception being handled.
#include "server/engine/ReportLadder.h"

#include <exception>
#include <new>
#include <optional>
#include <string>

#include "core/files/FileException.h"
#include "core/pipeline/UserCanceledException.h"
#include "platform/Variant.h"
#include "server/DictionarySetExceptions.h"
#include "server/EngineHResults.h"
#include "server/ErrorSeverity.h"
#include "server/ITranslationErrorHelper.h"
#include "server/VariantFromNarrowString.h"
#include "userdict/MultiStreamFile.h"

using namespace platform;

namespace {

// Engine error codes of the ladder's reports.
constexpr int32_t kDictionaryNotFound = 1;
constexpr int32_t kDictionaryNotOpened = 2;
constexpr int32_t kDictionaryUnrecognized = 6;
constexpr int32_t kCanceled = 7;
constexpr int32_t kNoSystemDictionary = 11;
constexpr int32_t kTooManySystemDictionaries = 12;
constexpr int32_t kUnknownHResult = 13;
constexpr int32_t kOutOfMemory = 15;
constexpr int32_t kLearningDirectoryMissing = 17;
constexpr int32_t kDuplicateTechnicalDictionary = 18;
constexpr int32_t kLearningDirectoryNotFullPath = 26;
constexpr int32_t kUnknownError = 9999;

struct Report {
  int32_t severity = ErrorSeverity::Error;
  int32_t code = kUnknownError;
  // arg1: a thrown HRESULT, or a text (file name, directory).
  std::optional<HRESULT> result;
  std::optional<std::string> text;
};

// The report for the exception being handled; nothing for one already reported.
std::optional<Report> ClassifyCurrentException() {
  try {
    throw;
  } catch (const UserCanceledException&) {
    return Report{ErrorSeverity::Warning, kCanceled, {}, {}};
  } catch (int32_t thrown) {
    if (thrown == E_ERROR_ALREADY_REPORTED) return std::nullopt;
    return Report{ErrorSeverity::Error, kUnknownHResult, thrown, {}};
  } catch (const CorruptDictionary& e) {
    return Report{ErrorSeverity::Error, kDictionaryUnrecognized, {}, e.FileName()};
  } catch (const MultiStreamFile::FileNotFoundException& e) {
    return Report{ErrorSeverity::Error, kDictionaryNotFound, {}, e.FileName()};
  } catch (const FileException& e) {
    return Report{ErrorSeverity::Error, kDictionaryNotOpened, {}, e.FileName()};
  } catch (const NoSystemDictionarySpecified&) {
    return Report{ErrorSeverity::Error, kNoSystemDictionary, {}, {}};
  } catch (const TooManySystemDictionariesSpecified&) {
    return Report{ErrorSeverity::Error, kTooManySystemDictionaries, {}, {}};
  } catch (const MoreThanOneTDWithSameIDSpecified&) {
    return Report{ErrorSeverity::Error, kDuplicateTechnicalDictionary, {}, {}};
  } catch (const UseLearningButNoLearningDirectorySpecified&) {
    return Report{ErrorSeverity::Error, kLearningDirectoryMissing, {}, {}};
  } catch (const LearningDirectoryNotFullPath& e) {
    return Report{ErrorSeverity::Error, kLearningDirectoryNotFullPath, {}, e.Directory()};
  } catch (const std::bad_alloc&) {
    return Report{ErrorSeverity::Error, kOutOfMemory, {}, {}};
  } catch (...) {
    return Report{ErrorSeverity::Error, kUnknownError, {}, {}};
  }
}

void Deliver(IUnknown* errorObject, const Report& report) {
  ScopedVariant argument;
  if (report.result) {
    argument->vt = VT_ERROR;
    argument->scode = *report.result;
  } else if (report.text) {
    VariantFromNarrowString(argument.Get(), report.text->c_str());
  }
  const bool hasArgument = report.result || report.text;
  ITranslationErrorHelper(errorObject)
      .ReportError(report.severity, report.code, hasArgument ? argument.Get() : nullptr, nullptr,
                   nullptr, nullptr, nullptr);
}

}  // namespace

void ReportCurrentException(IUnknown* errorObject) {
  if (errorObject == nullptr || !std::current_exception()) return;
  try {
    // Classifying copies texts, which may itself run out of memory.
    const std::optional<Report> report = ClassifyCurrentException();
    if (report) Deliver(errorObject, *report);
  } catch (...) {
    // A report that cannot be made must not replace the failure it was about.
  }
}
