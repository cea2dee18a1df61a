#pragma once

#include <string>
#include <vector>

namespace engine {
class GameObject;
}

// What a solo level must hold before anyone can ride it: a spawn point whose rider type
// exists, a finish line, and solid ground. A level document can leave any of these out and
// still read cleanly, so the build asks here before it opens a scene nobody can play.
//
// `level` is an instance of the level template, active or not; what counts is what would
// be live once it is: pieces on objects switched off in the document, or on disabled
// components, do not. Returns each missing piece as a short phrase (in the order above, a
// piece once), empty when the level can be played.
std::vector<std::string> MissingForPlay(const engine::GameObject& level);
