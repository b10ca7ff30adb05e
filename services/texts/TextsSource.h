#pragma once
// The text source of the text table (data/texts/strings.txt): one text a
// line as "number<TAB>text". In the text, "\n" is a line break, "\t" a tab
// and "\\" a backslash. Blank lines and lines starting with '#' are skipped.
// Texts are UTF-8: a line that is not is refused.

#include <string>
#include <string_view>

#include "services/texts/TextsFormat.h"

// On failure `error` names the line and the fault, and `out` holds the texts
// parsed before it.
bool parseTextSource(std::string_view source, TextTable& out, std::string& error);
