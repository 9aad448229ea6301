// Where the game's own content (scenes, templates, sprites, sounds, fonts) lives on this machine.
// The executable carries no path of the machine it was built on, so an installed, moved or
// unpacked game finds its content the same way: beside the executable first, then in the data
// folder of the prefix it was configured for.
#pragma once

#include <string>
#include <vector>

namespace vox {

// The folders to look in, best first, for an executable in `exeDir`: `exeDir/content` (the build
// tree, which links its source content there, or a folder unpacked as one piece), then
// `exeDir/../share/voxarcade/content` (bin/ or games/ beside share/, wherever the prefix went),
// then `installDataDir/content` (the prefix's own data folder, when the executable sits apart).
std::vector<std::string> contentFolderCandidates(const std::string& exeDir,
                                                 const std::string& installDataDir);

// The first candidate that holds a scene index (scenes/index.json); empty when none does.
std::string firstContentFolder(const std::vector<std::string>& candidates);

// The candidates for this executable (SDL's base path) and the configured install prefix.
std::vector<std::string> shippedContentCandidates();

}  // namespace vox
