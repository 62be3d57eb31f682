// Out-of-line anchors of the capability interfaces.
#include "core/model/DictionaryInterface_.h"

#include "core/model/Dictionary.h"
#include "core/model/WordListInterfaces.h"

// Defines the capability destructors in one source file, which under the Itanium C++ ABI also
// places each class's vtable and the type information for dynamic_cast here.
DictionaryInterface_::~DictionaryInterface_() = default;

// IsListed is pure in these classes, leaving the destructor as their anchor.
CannotBeginSentInterface_::~CannotBeginSentInterface_() = default;
CannotEndSentInterface_::~CannotEndSentInterface_() = default;
CannotBeginAndEndSentInterface_::~CannotBeginAndEndSentInterface_() = default;
CanUseUpPeriodInterface_::~CanUseUpPeriodInterface_() = default;
SingleWordsWithPeriodsInterface_::~SingleWordsWithPeriodsInterface_() = default;
LowerCaseWordsInterface_::~LowerCaseWordsInterface_() = default;
GrammaticalFormWordsInterface_::~GrammaticalFormWordsInterface_() = default;
