// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QCoreApplication;

namespace beugung {

// Lets Qt's own texts (dialog buttons, message boxes, the command-line parser's messages) speak
// German like the rest of the program, for as long as `app` lives. Qt's German strings are taken
// from Qt's translation folder (Debian's qt6-translations-l10n) or, where Qt has none there, from
// translations/ in the program folder, as the Windows build ships them. Without either file the
// texts stay English. Returns whether the German strings were found.
bool installGermanQtTranslator(QCoreApplication &app);

} // namespace beugung
