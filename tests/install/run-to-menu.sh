# Runs an installed or unpacked game headless through Start → Loading → Menu, the way a player's
# first start goes, with the source and build folders out of its reach. Sourced by the install
# and package tests.

# hide_and_run DIR... -- COMMAND...: runs COMMAND with each DIR covered by an empty folder (in a
# private mount namespace), so nothing of the source or build tree can be read; where the
# system allows no such namespace it runs COMMAND as it is and says so.
hide_and_run() {
    local hidden=()
    while [[ $1 != -- ]]; do hidden+=("$1"); shift; done
    shift
    if unshare -rm true 2>/dev/null; then
        local empty
        empty=$(mktemp -d)
        local mounts=""
        for dir in "${hidden[@]}"; do mounts+="mount --bind '$empty' '$dir' && "; done
        unshare -rm sh -c "$mounts exec \"\$@\"" hide "$@"
        local rc=$?
        rmdir "$empty"
        return $rc
    fi
    echo "note: this system gives no private mount namespace; the source stays visible" >&2
    "$@"
}

# run_to_menu EXE DATA_DIR HIDDEN_DIR...: fails (exit 1) unless the game starts, passes through
# the three scenes in order, shows the menu and exits 0 with no error line.
run_to_menu() {
    local exe=$1 data=$2
    shift 2
    local out
    out=$(hide_and_run "$@" -- "$exe" --headless --data-dir "$data" --seconds 5 --watch Menu 2>&1)
    local rc=$?
    local scenes
    scenes=$(grep -o 'Loaded scene [A-Za-z]*' <<<"$out" | tr '\n' ' ')
    if [[ $rc -ne 0 || $scenes != "Loaded scene Start Loaded scene Loading Loaded scene Menu " ]] ||
       ! grep -q '^Menu = {"active":true' <<<"$out" || grep -q '^\[error\]' <<<"$out"; then
        echo "FAIL: $exe did not go Start → Loading → Menu cleanly (exit $rc); it said:"
        echo "$out"
        exit 1
    fi
}
