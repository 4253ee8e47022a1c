#pragma once
#include <string>

namespace driver {

// The data folder an installed game finds from its own executable, where the install rules
// put it beside the binary (<prefix>/share/games/cargotown from <prefix>/games), holding
// content/ and fonts/; empty when there is none, as for a game run from its build tree.
std::string InstalledDataDir();

// The content folder when the command line names none: the installed one, else the one of
// the tree this build was made from.
std::string DefaultContentDir();

}  // namespace driver
