#!/usr/bin/env bash
# A start in a window on a machine where the audio device cannot be opened: the game says so in
# one line of its own, runs on to the menu silently, and no library writes to the terminal.
# ALSA_CARD names a card that does not exist, so ALSA fails the way it does on a machine without
# a sound card, here or on one with a card; SDL's dummy video driver stands in for a display.
# Usage: quiet-start-test.sh EXE
set -uo pipefail
exe=$1
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
out=$(SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=alsa ALSA_CARD=NoSuchCard \
      "$exe" --data-dir "$data" --seconds 4.5 2>&1)
rc=$?
strangers=$(grep -vE '^\[(info|warning|error)\] ' <<<"$out")
sound_lines=$(grep -c 'no sound' <<<"$out")
if [[ $rc -ne 0 || -n $strangers || $sound_lines -ne 1 ]] || ! grep -q 'Loaded scene Menu' <<<"$out"; then
    echo "FAIL: exit $rc, $sound_lines lines about the sound, lines not the game's own:"
    echo "${strangers:-(none)}"
    echo "--- everything it said:"
    echo "$out"
    exit 1
fi
grep 'no sound' <<<"$out"
