// The menu's background music: a quiet lounge loop (electric piano chords, a walking bass, a
// vibraphone line and brushes) of eight bars, synthesised. The end runs into the beginning
// without a seam: every note that rings past the end of the loop sounds on at its start.
#pragma once

#include <vector>

namespace art {

inline constexpr const char* kLoungeMusic = "Music/Lounge";

// Mono samples, peak 0.5.
std::vector<float> SynthLoungeLoop(int sampleRate);
// Length of the loop in seconds.
double LoungeLoopSeconds();

}  // namespace art
