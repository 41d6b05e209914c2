#!/usr/bin/env bash
# The pacing report a designer tunes the level by. The player bot plays the whole game from a
# new save once per seed (1 to 5 unless seeds are given), and the staffed shop is left alone
# for 1200 s of game time after every hire; one table then tells, per seed and as the median,
# the time to each milestone, the five longest waits and what ended them, and the idle income
# of each hall as it is staffed.
#
#   bash scripts/pacing.sh [--binary PATH] [--assets DIR] [--keep DIR] [SEED...]
#
# Game time is deterministic, so the figures are the same on every machine. About half a
# minute of wall time per seed; JOBS (default 5) runs that many games at once.
set -euo pipefail
cd "$(dirname "$0")/.."
binary=./build/release/lapidary
assets=assets
keep=""
seeds=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --binary) binary="$2"; shift 2 ;;
        --assets) assets="$2"; shift 2 ;;
        --keep) keep="$2"; shift 2 ;;
        -h|--help) sed -n '2,12p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        -*) echo "pacing: unknown option $1" >&2; exit 2 ;;
        *) seeds+=("$1"); shift ;;
    esac
done
[[ ${#seeds[@]} -gt 0 ]] || seeds=(1 2 3 4 5)
if [[ ! -x "$binary" ]]; then
    echo "pacing: no game at $binary (build it: cmake --build --preset release --target lapidary)" >&2
    exit 2
fi
bound="${PACING_BOUND:-13000}"
idle="${PACING_IDLE:-1200}"
jobs="${JOBS:-5}"
if [[ -n "$keep" ]]; then
    work="$keep"
    mkdir -p "$work"
else
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' EXIT
fi

# Runs the command lines read from stdin, $jobs at a time; fails if any fails.
parallel_runs() {
    local failed=0 line
    local -a running=()
    while IFS= read -r line; do
        bash -c "$line" &
        running+=($!)
        if [[ ${#running[@]} -ge $jobs ]]; then
            wait "${running[0]}" || failed=1
            running=("${running[@]:1}")
        fi
    done
    for pid in "${running[@]}"; do
        wait "$pid" || failed=1
    done
    return $failed
}

# The staffed saves: hall 1's stations and hall 2's are bought; the posts are hired in the
# opening order, one save per hire.
python3 - "$work" <<'EOF'
import json, os, sys
work = sys.argv[1]
hall1 = ["CashDesk1", "RingTable", "StoneSource", "GoldSource", "SilverSource", "EarringsTable"]
hall2 = ["Hall2", "CashDesk2", "DiamondSource", "RingTable2", "EarringsTable2", "NecklaceTable",
         "CrownTable", "StoneSource2", "GoldSource2", "SilverSource2"]
posts1 = [("CashDesk1", "Seller"), ("RingTable", "Loader"), ("RingTable", "Assembler"),
          ("EarringsTable", "Loader"), ("EarringsTable", "Assembler")]
# hall 2's crews in the opening order: the dearest piece to make by hand first
posts2 = [("CashDesk2", "Seller")] + [(t, k) for t in ["CrownTable", "NecklaceTable",
          "EarringsTable2", "RingTable2"] for k in ["Loader", "Assembler"]]
def save(name, buildings, hires, opened):
    record = {"gameLaunch": True, "tutorial": 7, "resources": [{"Type": 0, "Amount": 0}],
              "buildings": [{"Name": b, "Price": 0} for b in buildings],
              "assistants": [{"buildingName": b, "assistantName": a} for b, a in hires],
              "playerUpgrades": [0, 0, 0], "startPack": 50, "openObjectNumber": opened}
    os.makedirs(os.path.join(work, name), exist_ok=True)
    with open(os.path.join(work, name, "saveKey.json"), "w") as out:
        json.dump(record, out)
for k in range(1, len(posts1) + 1):
    save("hall1-%d" % k, hall1, posts1[:k], 6 + k)
for k in range(1, len(posts2) + 1):
    save("hall2-%d" % k, hall1 + hall2, posts1 + posts2[:k], 21 + k)
EOF

{
    for seed in "${seeds[@]}"; do
        echo "'$binary' --headless --autoplay --seed $seed --seconds $bound --assets '$assets'" \
             "--data-dir '$work/bot-$seed' --report '$work/bot-$seed.json' >/dev/null 2>&1;" \
             "test -s '$work/bot-$seed.json'"
    done
    for dir in "$work"/hall1-* "$work"/hall2-*; do
        echo "'$binary' --headless --seconds $idle --assets '$assets' --data-dir '$dir'" \
             "--report '$dir.json' >/dev/null 2>&1"
    done
} | parallel_runs || { echo "pacing: a run failed (reports in $work)" >&2; exit 1; }

python3 - "$work" "$idle" "${seeds[@]}" <<'EOF'
import json, os, statistics, sys
work, idle, seeds = sys.argv[1], float(sys.argv[2]), sys.argv[3:]

def clock(t):
    if t is None:
        return "-"
    t = int(round(t))
    return "%d:%02d:%02d" % (t // 3600, t // 60 % 60, t % 60) if t >= 3600 else "%d:%02d" % (t // 60, t % 60)

runs = {}
for seed in seeds:
    with open(os.path.join(work, "bot-%s.json" % seed)) as f:
        runs[seed] = json.load(f)

def purchases_of(report):
    if "economy" in report:
        return report["economy"]["purchases"]
    # A build older than the economy report: its timeline has the same events.
    events = [e for e in report["timeline"]["events"] if e["kind"] != "tutorial"]
    return [dict(e, wait=e["time"] - (events[i - 1]["time"] if i else 0))
            for i, e in enumerate(events)]

def milestones(report):
    purchases = purchases_of(report)
    first = purchases[0]["time"] if purchases else None
    hire = next((p["time"] for p in purchases if p["kind"] == "hire"), None)
    hall = next((p["time"] for p in purchases if p["what"] == "Hall2"), None)
    done = report["gameTime"] if report["autoplay"]["finished"] else None
    waits = [(p["wait"], p) for p in purchases]
    new = [p for p in purchases if p["kind"] != "upgrade"]
    newWaits = [(b["time"] - a["time"], b) for a, b in zip([{"time": 0}] + new, new)]
    return {"first purchase": first, "first hire": hire, "hall 2 bought": hall,
            "everything open": done,
            "longest wait, any purchase": max(w for w, _ in waits) if waits else None,
            "longest wait, opening or hire": max(w for w, _ in newWaits) if newWaits else None,
            "waits": sorted(waits, key=lambda w: -w[0])[:5]}

targets = {"first purchase": "<= 0:30", "first hire": "<= 6:00", "hall 2 bought": "20:00-25:00",
           "everything open": "1:00:00-1:30:00", "longest wait, any purchase": "<= 2:30",
           "longest wait, opening or hire": "<= 5:00"}
table = {seed: milestones(report) for seed, report in runs.items()}
width = max(len(k) for k in targets) + 2
print("Pacing: the bot from a new save, game time (h:mm:ss)")
print("%-*s" % (width, "milestone") + "".join("%10s" % ("seed " + s) for s in seeds) +
      "%10s   %s" % ("median", "target"))
for key, target in targets.items():
    values = [table[s][key] for s in seeds]
    known = [v for v in values if v is not None]
    median = statistics.median(known) if len(known) == len(values) else None
    print("%-*s" % (width, key) + "".join("%10s" % clock(v) for v in values) +
          "%10s   %s" % (clock(median), target))

print("\nThe five longest waits between two purchases, and what ended each")
for seed in seeds:
    line = "; ".join("%s before %s (at %s)" % (clock(w), p["what"], clock(p["time"]))
                     for w, p in table[seed]["waits"])
    print("  seed %s: %s" % (seed, line))

def income(name):
    with open(os.path.join(work, name + ".json")) as f:
        report = json.load(f)
    if "economy" in report:
        paid = report["economy"]["paidAt"]
        starved = max([v["starved"] for v in report["economy"]["supply"].values()] or [0])
    else:  # an older build: nobody collects in an idle run, so the desks hold what was paid
        paid = {desk: 5 * count for desk, count in report["deskMoney"].items()}
        starved = -1
    return (paid.get("CashDesk1", 0) / idle, paid.get("CashDesk2", 0) / idle,
            report["sales"], starved)

print("\nIdle income: the staffed shop left alone for %d s, $ per second of game time" % idle)
print("  %-28s %8s %8s %8s  %s" % ("hired so far", "hall 1", "hall 2", "both", "sales; longest starving table"))
posts1 = ["CashDesk1/Seller", "RingTable/Loader", "RingTable/Assembler", "EarringsTable/Loader",
          "EarringsTable/Assembler"]
posts2 = ["CashDesk2/Seller"] + ["%s/%s" % (t, k) for t in ["CrownTable", "NecklaceTable",
          "EarringsTable2", "RingTable2"] for k in ["Loader", "Assembler"]]
for name, post in [("hall1-%d" % (i + 1), p) for i, p in enumerate(posts1)] + \
                  [("hall2-%d" % (i + 1), p) for i, p in enumerate(posts2)]:
    one, two, sales, starved = income(name)
    print("  + %-26s %8.2f %8.2f %8.2f  %s; %d s" % (post, one, two, one + two,
          " ".join("%s %d" % (d, n) for d, n in sales.items()), starved))
one, _, _, _ = income("hall1-%d" % len(posts1))
a, b, _, _ = income("hall2-%d" % len(posts2))
print("  hall 1 fully staffed: %.2f $/s; both halls fully staffed: %.2f $/s (%.2fx hall 1)" %
      (one, a + b, (a + b) / one if one else 0))
EOF
