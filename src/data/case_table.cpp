// SPDX-License-Identifier: GPL-3.0-or-later
#include "data/case_table.h"

using namespace Qt::StringLiterals;

namespace beugung {

// Name k lands at index k - 1, so name(6) gives "Nominativ Plural"; until this has run, name()
// returns empty strings.
void CaseTable::fill()
{
    m_names = {u"Nominativ Singular"_s, u"Genitiv Singular"_s, u"Dativ Singular"_s,
               u"Akkusativ Singular"_s, u"Ablativ Singular"_s, u"Nominativ Plural"_s,
               u"Genitiv Plural"_s,     u"Dativ Plural"_s,     u"Akkusativ Plural"_s,
               u"Ablativ Plural"_s};
}

} // namespace beugung
