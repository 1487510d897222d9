#!/usr/bin/env bash
# Crash trials: starts the log's trial program on one log, kills it with SIGKILL at a random
# moment, and checks the log after each kill. Usage: crash_trials.sh [count] [folder]
# (count 1000 by default; the folder is made afresh, a scratch one by default). The program is
# $CRASH_TRIAL, else the one in the build folder ($ZEBA_BUILD_DIR or build/).
set -uo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
count=${1:-1000}
program=${CRASH_TRIAL:-${ZEBA_BUILD_DIR:-$root/build}/bin/crash_trial}
if [[ ! -x $program ]]; then
    echo "crash_trials: no trial program at $program (build first)" >&2
    exit 2
fi
pid=
scratch=
# An interrupted run leaves no trial program writing to the log behind it.
cleanup() {
    [[ -n $pid ]] && kill -KILL "$pid" 2>/dev/null
    [[ -n $scratch ]] && rm -rf "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT TERM
if [[ -n ${2:-} ]]; then
    folder=$2
    rm -rf "$folder"
    mkdir -p "$folder"
else
    folder=$(mktemp -d)
    scratch=$folder
fi

kills=0
failures=0
start=$(date +%s.%N)
for ((trial = 1; trial <= count; trial++)); do
    "$program" run "$folder" "$trial$RANDOM" >>"$folder/run.log" 2>&1 &
    pid=$!
    # Between 20 and 300 ms: the start-up, the reading of the log and some dozens of actions.
    sleep "$(printf '0.%03d' $((20 + RANDOM % 280)))"
    if kill -KILL "$pid" 2>/dev/null; then
        kills=$((kills + 1))
    fi
    wait "$pid" 2>/dev/null
    status=$?
    pid=
    if ((status != 137)); then
        echo "trial $trial: the program ended by itself with status $status" >&2
        failures=$((failures + 1))
    fi
    if ! report=$("$program" check "$folder" 2>&1); then
        echo "trial $trial: $report" >&2
        failures=$((failures + 1))
        cp "$folder/journal.txt" "$folder/journal-failed-$trial.txt" 2>/dev/null
    fi
done
end=$(date +%s.%N)
printf 'crash trials: %d trials, %d kills, %d failures, %.1f s\n' "$count" "$kills" "$failures" \
    "$(echo "$end - $start" | bc)"
((failures == 0))
