// vorlix-cli colormap: a Jedi Knight colormap (CMP) whose palette is a Dark
// Forces palette, so that materials keep their Dark Forces indices.
//
//   vorlix-cli colormap [OPTION]... PALETTE OUTPUT.cmp
//
// The light tables come from a Dark Forces colormap (--lights=FILE, or with
// auto the CMP of the palette's name beside it or in its archive), or are
// computed in linear light (--lights=none, or auto finding none); see
// core/colormap_tables.h. The file is written whole or not at all.
//
// Exit status: 0 when the file was written, 1 when an input could not be read
// or the output written, 2 for a usage error or an output that would replace
// an input (the palette, the light tables or an archive either lies in).
#pragma once

// Runs "vorlix-cli colormap ..." (argv[1] is "colormap"); returns the exit status.
int RunColormapCommand(int argc, char** argv);
