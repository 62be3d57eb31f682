// Lists of strings as VARIANTs: kept beside the exchange format, which reads and writes them too.
#pragma once

#include "userdict/exchange/StringArrayValue.h"
