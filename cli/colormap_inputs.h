// Where the light tables of the colormap command and of --keep-colours come
// from: the Dark Forces colormap found beside a palette (--lights=auto).
#pragma once

#include <optional>
#include <string>

// The Dark Forces CMP that goes with the palette at palettePath: the file of
// the same name with the extension CMP (letter case aside) in the same
// folder, or for a palette inside an archive ("DARK.GOB/SECBASE.PAL") the
// entry of that name in the same archive only. A Jedi Knight colormap (signature
// "CMP ") of that name is passed over. Nothing when there is none.
std::optional<std::string> FindLightsBeside(const std::string& palettePath);

// The Dark Forces CMP that --lights chooses for the palette: the file it
// names, the one FindLightsBeside finds for "auto", nothing for "none" (the
// tables are then computed).
std::optional<std::string> ChosenLights(const std::string& lights, const std::string& palettePath);
