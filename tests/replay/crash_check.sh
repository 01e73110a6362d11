#!/bin/sh
# Crash reports: --crash-test dies at frame 30, by a signal and by an uncaught exception; each time
# Data/crash-<time>/ holds the report, the stack, the last log lines and the run's recording up to
# the crash (which plays back), and the next start says where the report is, once.
# usage: crash_check.sh UNDERVEIN CONTENT_DIR
set -u
exe=$1
export UNDERVEIN_CONTENT_DIR="$2"
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for kind in signal exception; do
    data="$out/$kind"
    UNDERVEIN_DATA_DIR="$data" "$exe" --headless --scene MainMenu --verbose --crash-test "$kind" >/dev/null 2>"$out/$kind.err"
    code=$?
    [ "$code" -gt 128 ] || fail "$kind: the crash test exited with $code, not by a signal"
    dir=$(ls -d "$data"/Data/crash-* 2>/dev/null | head -1)
    [ -n "$dir" ] || { cat "$out/$kind.err"; fail "$kind: no crash folder"; }
    grep -q "the report is in $dir" "$out/$kind.err" || fail "$kind: the crash did not say where its report is"
    case $kind in
        signal) grep -q 'crashed: the crash test (--crash-test)' "$dir/report.txt" || fail "signal: $(cat "$dir/report.txt")" ;;
        exception) grep -q 'crashed: an uncaught exception: the crash test' "$dir/report.txt" || fail "exception: $(cat "$dir/report.txt")" ;;
    esac
    [ -s "$dir/backtrace.txt" ] || fail "$kind: no backtrace"
    grep -q 'crash test: crashing at frame 30' "$dir/log.txt" || fail "$kind: the log lines miss the last one"
    grep -q '^undervein-replay 1$' "$dir/replay.uvreplay" || fail "$kind: no recording in the report"
    ! grep -q '^end ' "$dir/replay.uvreplay" || fail "$kind: the crashed run's recording claims an end"
    grep -q '^crash 30$' "$dir/replay.uvreplay" || fail "$kind: the recording does not say the run crashed in frame 30"
    UNDERVEIN_DATA_DIR="$out/replayed" "$exe" --headless --replay "$dir/replay.uvreplay" >/dev/null 2>"$out/$kind.replay.err" ||
        fail "$kind: the crash's recording does not play back"
    grep -q 'ends in a crash; it plays to frame 30' "$out/$kind.replay.err" || fail "$kind: $(cat "$out/$kind.replay.err")"

    UNDERVEIN_DATA_DIR="$data" "$exe" --headless --scene MainMenu --frames 2 >/dev/null 2>"$out/$kind.next.err" || fail "$kind: the next start failed"
    grep -q "The last run crashed; its report is in $dir" "$out/$kind.next.err" || fail "$kind: the next start did not say where the report is"
    UNDERVEIN_DATA_DIR="$data" "$exe" --headless --scene MainMenu --frames 2 >/dev/null 2>"$out/$kind.again.err"
    ! grep -q 'The last run crashed' "$out/$kind.again.err" || fail "$kind: the report was announced twice"
    echo "$kind: $(head -1 "$dir/report.txt")"
done
echo "crash reports held"
