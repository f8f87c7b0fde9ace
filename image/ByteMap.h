// The byte map as a table made from the settings catalogue: which bytes and
// bits each setting owns, what the page calls it and which values it takes.
// `k900 --byte-map` prints it, and the maintainer's guide carries it, so the
// guide says what the code does.
#pragma once

#include <string>

namespace k900 {

// A Markdown table, one row per setting; settings repeated for every code,
// group or channel slot are one row with the rule of their place ("+ 24 x i").
std::string ByteMapTable();

}  // namespace k900
