#!/usr/bin/env bash
# The lot summary page in a real browser: makes a small lot (simulated
# panels, one broken file), runs --lot, and has Debian's headless Chromium
# render OUTPUT/lot.html. Passes when the page logs nothing on the console
# (no script error, no failed load: it must need nothing from outside), and
# the rendered page holds the whites' diagram and one plot per metric and
# profile, and no reference to anything outside the page. A second lot run
# with the first as its line (--line) adds the line's control charts: five
# figures and two station checks. Then tools/lot_guard_bands.py checks the
# verdicts' guard bands on a --refine lot of simulated panels against their
# true whites.
#
# Run from the top of the repository after the normal build (build/lutorix,
# configured with LittleCMS found, for the judge refine_evaluate); the packages
# are in tools/ci/lot.packages.
#   tools/ci/lot.sh              uses build/lutorix
#   LUTORIX_BUILD=dir tools/ci/lot.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${LUTORIX_BUILD:-build}
program=$build/lutorix
plots=$((1 + 8 * 6))  # the whites, and six metrics for each of eight profiles
line_plots=$((plots + 5 + 2))

fail() {
  echo "lot.sh: FAILED: $*" >&2
  exit 1
}

[[ -x $program ]] || fail "$program is missing; build the program first"
command -v chromium >/dev/null || fail "chromium is missing; install the packages of tools/ci/lot.packages"
command -v python3 >/dev/null || fail "python3 is missing"

work=$(mktemp -d "${TMPDIR:-/tmp}/lutorix-lot.XXXXXX")
trap 'rm -rf "$work"' EXIT

source tools/ci/lib/browse.bash

mkdir "$work/in"
for seed in $(seq 1 20); do
  python3 tools/make_panel_csv.py --out "$work/in/panel-$seed.csv" --seed "$seed" \
    --absolute-noise 0.02,0.01,0.04 >/dev/null
done
python3 tools/make_panel_csv.py --out "$work/in/warm.csv" --white 0.33,0.34 --black 0.6 >/dev/null
head -c 500 "$work/in/panel-1.csv" >"$work/in/truncated.csv"
status=0
"$program" --lot "$work/in" "$work/out" 2>"$work/lot.log" || status=$?
[[ $status == 5 ]] || fail "--lot exited $status, expected 5 (one broken panel): $(cat "$work/lot.log")"

# The console check must see a console message when there is one.
printf '<!DOCTYPE html><title>probe</title><script>console.error("lutorix-probe")</script>\n' \
  >"$work/probe.html"
browse --dump-dom "file://$work/probe.html" >/dev/null 2>"$work/probe.log" || true
grep -q 'CONSOLE.*lutorix-probe' "$work/probe.log" ||
  fail "the browser's console messages cannot be seen (see the probe's log below)"$'\n'"$(tail -5 "$work/probe.log")"

status=0
"$program" --lot "$work/in" "$work/out2" --line "$work/out" 2>"$work/lot2.log" || status=$?
[[ $status == 5 ]] || fail "--lot --line exited $status, expected 5: $(cat "$work/lot2.log")"

for page in out out2; do
  expected=$plots
  [[ $page == out2 ]] && expected=$line_plots
  browse --window-size=1400,2400 --dump-dom "file://$work/$page/lot.html" >"$work/dom.html" \
    2>"$work/dom.log" || fail "chromium did not render $page/lot.html"
  if grep -h 'CONSOLE' "$work/dom.log"; then
    fail "$page/lot.html logged on the console"
  fi
  python3 - "$work/dom.html" "$expected" "$page" <<'PY' || fail "the rendered $page/lot.html is not as expected"
import html.parser, sys

class Page(html.parser.HTMLParser):
    """Counts the plots and notes every reference to something outside."""
    def __init__(self):
        super().__init__()
        self.plots, self.outside, self.text = 0, [], ""
    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("src", "href", "xlink:href", "data", "srcset") and not (value or "").startswith("#"):
                self.outside.append(f"{tag} {name}={value}")
        if tag in ("script", "link", "iframe", "object", "embed", "img"):
            self.outside.append(tag)
        if tag == "svg" and ("class", "plot") in attrs:
            self.plots += 1
    def handle_data(self, data):
        self.text += data

page = Page()
page.feed(open(sys.argv[1], encoding="utf-8").read())
if page.outside:
    sys.exit("references outside the page: " + ", ".join(page.outside))
if page.plots != int(sys.argv[2]):
    sys.exit(f"{page.plots} plots rendered, {sys.argv[2]} expected")
if "22 panels:" not in page.text or "truncated" not in page.text:
    sys.exit("the counts or the failing panel are missing")
if sys.argv[3] == "out2" and ("Control charts over the line" not in page.text or
                              "2 lots in the order they started" not in page.text):
    sys.exit("the line's charts are missing")
print(f"lot.sh: {sys.argv[3]}/lot.html: {page.plots} plots rendered, no console message, nothing fetched")
PY
done

timeout 300 python3 tools/lot_guard_bands.py --lutorix "$program" \
  --evaluator "$build/tests/refine/refine_evaluate" || fail "the guard bands miss the true whites"
