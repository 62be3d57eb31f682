// The alternate-words result object: acting on the user's choice.
#include "server/translation/alternates/AlternateWordsInfoObject.h"

using namespace platform;

HRESULT AlternateWordsInfoObject::SimpleGenerateChosenInflection(BSTR, uint32_t, BSTR, uint32_t,
                                                                 uint32_t, int32_t, BSTR*,
                                                                 uint32_t*, uint32_t*, uint32_t*,
                                                                 uint32_t*) {
  return E_NOTIMPL;
}

HRESULT AlternateWordsInfoObject::FancyGenerateChosenInflection(
    BSTR, int32_t, int32_t, VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT*, VARIANT*, int32_t,
    BSTR*, VARIANT*, VARIANT*, VARIANT*, VARIANT*) {
  return E_NOTIMPL;
}

HRESULT AlternateWordsInfoObject::CheckWordMatches(BSTR, uint32_t, BSTR, uint32_t, uint32_t,
                                                   int32_t, int32_t, int32_t*) {
  return E_NOTIMPL;
}

HRESULT AlternateWordsInfoObject::LearnChoice(int32_t) { return E_NOTIMPL; }
