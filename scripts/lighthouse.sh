#!/usr/bin/env bash
# Lighthouse (from npm, tests/web/lighthouse/package.json) on the built site as a host would
# serve it (tests/web/serve_site.mjs: the .br/.gz copies and the cache headers), in Debian's
# chromium, headless, mobile with simulated throttling. Fails unless performance and
# accessibility reach 90 and best practices and SEO 100. Too slow for every CI run (about a
# minute); the browser test checks the same page facts cheaply.
#
#   scripts/lighthouse.sh [--runs N] [SITE]     default one run of build/web (scripts/web.sh
#                                               --build makes it)
#
# Scores move from run to run on a busy machine: with --runs each run is reported on a line of
# its own (the four scores, first and largest paint, total blocking time, and the main thread's
# longest tasks), and any run under the bar fails the script. The reports are left in
# build/web-build/lighthouse/report-N.json, the last also as report.json.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
runs=1
if [ "${1:-}" = "--runs" ]; then
    runs="${2:?--runs needs a number}"
    shift 2
fi
site="${1:-$root/build/web}"
work="$root/build/web-build/lighthouse"
chromium="${CHROMIUM:-/usr/bin/chromium}"
[ -f "$site/index.html" ] || {
    echo "lighthouse.sh: no site in $site (scripts/web.sh --build makes it)" >&2
    exit 1
}
[ -x "$chromium" ] || {
    echo "lighthouse.sh: $chromium is not installed (scripts/install-deps.sh --tests)" >&2
    exit 1
}
mkdir -p "$work"
if ! cmp -s tests/web/lighthouse/package-lock.json "$work/package-lock.json" ||
    [ ! -x "$work/node_modules/.bin/lighthouse" ]; then
    cp tests/web/lighthouse/package.json tests/web/lighthouse/package-lock.json "$work/"
    # npm ci trips over a dependency lighthouse bundles; install keeps to the lock all the same.
    (cd "$work" && npm install --ignore-scripts --no-audit --no-fund)
fi

node tests/web/serve_site.mjs "$site" 0 >"$work/server.log" &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
    grep -q "^serving" "$work/server.log" && break
    sleep 0.1
done
url=$(sed -n 's/^serving .* on \(http[^ ]*\)$/\1/p' "$work/server.log")
[ -n "$url" ] || {
    echo "lighthouse.sh: the server did not start" >&2
    exit 1
}

# The sandbox needs a user namespace that root is not given here.
flags="--headless=new --use-angle=swiftshader --enable-unsafe-swiftshader"
[ "$(id -u)" != 0 ] || flags="$flags --no-sandbox"
failed=0
for run in $(seq "$runs"); do
    report="$work/report-$run.json"
    CHROME_PATH="$chromium" "$work/node_modules/.bin/lighthouse" "$url" --quiet \
        --chrome-flags="$flags" --output=json --output-path="$report" \
        --only-categories=performance,accessibility,best-practices,seo
    cp "$report" "$work/report.json"
    echo "run $run of $runs (load average $(cut -d' ' -f1-3 /proc/loadavg)):"
    node - "$report" <<'NODE' || failed=1
const report = JSON.parse(require("fs").readFileSync(process.argv[2], "utf8"));
const wanted = { performance: 90, accessibility: 90, "best-practices": 100, seo: 100 };
let failed = false;
for (const [id, least] of Object.entries(wanted)) {
  const score = report.categories[id].score === null ? null
    : Math.round(report.categories[id].score * 100);
  const ok = score !== null && score >= least;
  failed ||= !ok;
  console.log(`  ${id}: ${score === null ? "no score" : score} (at least ${least})${ok ? "" : "  FAILED"}`);
  if (!ok) {
    for (const ref of report.categories[id].auditRefs) {
      const audit = report.audits[ref.id];
      if (ref.weight > 0 && audit.score !== null && audit.score < 1) {
        console.log(`    ${audit.id}: ${audit.score} ${audit.displayValue || ""}`);
      }
    }
  }
}
for (const id of ["first-contentful-paint", "largest-contentful-paint", "total-blocking-time",
  "speed-index", "cumulative-layout-shift", "total-byte-weight"]) {
  console.log(`    ${id}: ${report.audits[id].displayValue}`);
}
// The main thread's longest tasks as observed (before the 4x CPU slow-down is simulated): the
// blocking time is what each costs over 50 ms once slowed down.
const tasks = (report.audits["main-thread-tasks"].details?.items || [])
  .map((task) => task.duration).sort((a, b) => b - a).slice(0, 5);
console.log(`    longest tasks: ${tasks.map((ms) => ms.toFixed(0)).join(", ")} ms`);
process.exit(failed ? 1 : 0);
NODE
done
exit "$failed"
