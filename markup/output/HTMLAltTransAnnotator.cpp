// The annotator of the alternate-translation chain.
#include "markup/output/HTMLAltTransAnnotator.h"

HTMLAltTransAnnotator::~HTMLAltTransAnnotator() = default;
