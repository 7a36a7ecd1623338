#pragma once
// The installed fonts that can show Japanese text, for the font menu.
#include <string>
#include <vector>

// Family names (UTF-8) of the installed scalable fonts that cover Japanese, each family once, in
// name order. A family's Japanese name is used when it has one. Vertical-writing faces (names
// that start with "@") are left out.
std::vector<std::string> InstalledJapaneseFontFamilies();
