// ALSA writes every failed device lookup to stderr itself: on a machine without a sound card,
// eight "ALSA lib confmisc.c:855:(parse_card) cannot find card '0'"-style lines come before SDL
// hands the same failure back as one error, which the game then reports in a line of its own.
// When SDL's audio runs on ALSA, ALSA's own report is switched off.
#pragma once

namespace vox {

// Silences ALSA's error report if SDL has ALSA loaded; does nothing otherwise (another driver,
// another platform). Never loads ALSA itself.
void silenceAlsaReports();

}  // namespace vox
