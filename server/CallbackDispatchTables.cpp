// Names and dispatch ids of the callbacks clients implement (error sink, progress, sources and
// sinks) and of the validation details.
#include "server/ISimpleTranslationProgress.h"
#include "server/ITranslationError.h"
#include "server/IUDValidationErrorDetails.h"
#include "server/typelib/ITranslationSink.h"
#include "server/typelib/ITranslationSource.h"

#include "platform/DispatchMember.h"

using namespace platform;

namespace {

// Most lists in this file number from 1, so id 1 is LogError here, NotificationFrequency in
// kProgress and ReadCharacters in kSource. The id has meaning only together with its interface.
constexpr DispatchMember kError[] = {
    DispMethod<&ITranslationError::LogError>("LogError", 1),
};

using Progress = ISimpleTranslationProgress;
constexpr DispatchMember kProgress[] = {
    DispPropertyGet<&Progress::get_NotificationFrequency>("NotificationFrequency", 1),
    DispMethod<&Progress::NoteBytesProcessed>("NoteBytesProcessed", 2),
    DispMethod<&Progress::Done>("Done", 3),
};

using Details = IUDValidationErrorDetails;
// Each property has two entries, a get and a put, that share one name and one id: 11 stands for
// both get_FieldCode and put_FieldCode. The name or id alone does not settle which accessor is
// meant, so keep both entries of a pair in step when changing either.
constexpr DispatchMember kDetails[] = {
    DispPropertyGet<&Details::get_FieldCode>("FieldCode", 11),
    DispPropertyPut<&Details::put_FieldCode>("FieldCode", 11),
    DispPropertyGet<&Details::get_WhichInflection>("WhichInflection", 12),
    DispPropertyPut<&Details::put_WhichInflection>("WhichInflection", 12),
    DispPropertyGet<&Details::get_MiscData>("MiscData", 13),
    DispPropertyPut<&Details::put_MiscData>("MiscData", 13),
    DispPropertyGet<&Details::get_WhichEntry>("WhichEntry", 14),
    DispPropertyPut<&Details::put_WhichEntry>("WhichEntry", 14),
};

constexpr DispatchMember kSource[] = {
    DispMethodWithResult<&ITranslationSource::ReadCharacters>("ReadCharacters", 1),
};

// Holds ReadSentence alone. Its table below has a null base, so ReadCharacters from kSource is not
// reachable through it.
constexpr DispatchMember kSentenceSource[] = {
    DispMethod<&IPOSSettingTranslationSource::ReadSentence>("ReadSentence", 801),
};

constexpr DispatchMember kSink[] = {
    DispMethod<&ITranslationSink::WriteCharacters>("WriteCharacters", 1),
};

// Shares id 1 with WriteCharacters in kSink, but the two lists belong to separate tables with no
// base link between them.
constexpr DispatchMember kFancySink[] = {
    DispMethod<&IFancyTranslationSink::FancyWriteCharacters>("FancyWriteCharacters", 1),
};

}  // namespace

// Chosen at compile time by the empty type_identity tag. The table is a static constant, so the
// returned reference stays valid and each call yields the same object.
const DispatchTable& DispatchTableOf(std::type_identity<ITranslationError>) {
  static constexpr DispatchTable table{&IID_ITranslationError, "ITranslationError", kError,
                                       nullptr};
  return table;
}
const DispatchTable& DispatchTableOf(std::type_identity<ISimpleTranslationProgress>) {
  static constexpr DispatchTable table{&IID_ISimpleTranslationProgress,
                                       "ISimpleTranslationProgress", kProgress, nullptr};
  return table;
}
// The eight entries of kDetails describe four properties, so the length of this table's list is
// not its number of distinct ids.
const DispatchTable& DispatchTableOf(std::type_identity<IUDValidationErrorDetails>) {
  static constexpr DispatchTable table{&IID_IUDValidationErrorDetails,
                                       "IUDValidationErrorDetails", kDetails, nullptr};
  return table;
}
const DispatchTable& DispatchTableOf(std::type_identity<ITranslationSource>) {
  static constexpr DispatchTable table{&IID_ITranslationSource, "ITranslationSource", kSource,
                                       nullptr};
  return table;
}
// The null base means that only id 801 is listed for this interface.
const DispatchTable& DispatchTableOf(std::type_identity<IPOSSettingTranslationSource>) {
  static constexpr DispatchTable table{&IID_IPOSSettingTranslationSource,
                                       "IPOSSettingTranslationSource", kSentenceSource, nullptr};
  return table;
}
const DispatchTable& DispatchTableOf(std::type_identity<ITranslationSink>) {
  static constexpr DispatchTable table{&IID_ITranslationSink, "ITranslationSink", kSink, nullptr};
  return table;
}
// This table is handed out by RemotingTableOf, a separate overload set from DispatchTableOf.
// Moving it to the other name would change which callers can find it, although the table itself
// has the same form as the rest.
const DispatchTable& RemotingTableOf(std::type_identity<IFancyTranslationSink>) {
  static constexpr DispatchTable table{&IID_IFancyTranslationSink, "IFancyTranslationSink",
                                       kFancySink, nullptr};
  return table;
}
