#!/usr/bin/env bash
# The HTML report in a real browser: makes the calibration of the example
# panel, writes its report with --report, and has Debian's headless Chromium
# render it. Passes when the page logs nothing on the console (no script
# error, no failed load: the page must need nothing from outside), the
# screenshot is not blank, and the rendered page holds one section with
# plots per profile, and no text of a plot overlaps another text of it,
# leaves the plot's drawing, or (a marker's text) leaves the plot's frame.
# The layout is the browser's: a copy of the page with a small script that
# measures every SVG <text> and writes what it finds into the page, which
# --dump-dom then prints.
#
# Run from the top of the repository after the normal build (build/lutorix,
# configured with LittleCMS found); the packages are in tools/ci/report.packages.
#   tools/ci/report.sh              uses build/lutorix
#   LUTORIX_BUILD=dir tools/ci/report.sh
set -euo pipefail
cd "$(dirname "$0")/../.."

build=${LUTORIX_BUILD:-build}
program=$build/lutorix
profiles=8  # sections the example calibration's report must hold

fail() {
  echo "report.sh: FAILED: $*" >&2
  exit 1
}

[[ -x $program ]] || fail "$program is missing; build the program first"
command -v chromium >/dev/null || fail "chromium is missing; install the packages of tools/ci/report.packages"
command -v python3 >/dev/null || fail "python3 is missing"

work=$(mktemp -d "${TMPDIR:-/tmp}/lutorix-report.XXXXXX")
trap 'rm -rf "$work"' EXIT

source tools/ci/lib/browse.bash

"$program" -c LTX0001 examples/panel.csv "$work/result" || fail "the example calibration was not made"
"$program" --report examples/panel.csv "$work/CT.dat" "$work/report.html" || fail "--report failed"
# The layout check's page: the same with a refined calibration beside it, so
# that it holds the side-by-side section too.
mkdir "$work/refined"
"$program" --refine LTX0001 examples/panel.csv "$work/refined/out" || fail "the refined calibration was not made"
"$program" --report examples/panel.csv "$work/CT.dat" "$work/refined/CT.dat" "$work/compared.html" ||
  fail "--report with two calibrations failed"

# The console check must see a console message when there is one.
printf '<!DOCTYPE html><title>probe</title><script>console.error("lutorix-probe")</script>\n' \
  >"$work/probe.html"
browse --dump-dom "file://$work/probe.html" >/dev/null 2>"$work/probe.log" || true
grep -q 'CONSOLE.*lutorix-probe' "$work/probe.log" ||
  fail "the browser's console messages cannot be seen (see the probe's log below)"$'\n'"$(tail -5 "$work/probe.log")"

browse --window-size=1400,2400 --screenshot="$work/report.png" "file://$work/report.html" \
  >/dev/null 2>"$work/screenshot.log" || fail "chromium did not take the screenshot"
browse --dump-dom "file://$work/report.html" >"$work/dom.html" 2>"$work/dom.log" ||
  fail "chromium did not render the page"
if grep -h 'CONSOLE' "$work/screenshot.log" "$work/dom.log"; then
  fail "the page logged on the console"
fi

# Every <text> of each plot: its box in the page, pairwise overlaps (beyond
# half a unit, for boxes that merely touch), and containment in the plot's
# drawing; texts of class "mark" sit inside the plot's frame.
cat >"$work/layout.js" <<'JS'
(function () {
  const problems = [];
  const inside = (a, b) => a.left >= b.left - 0.5 && a.right <= b.right + 0.5 &&
    a.top >= b.top - 0.5 && a.bottom <= b.bottom + 0.5;
  const name = (t) => JSON.stringify(t.textContent);
  let texts = 0;
  for (const svg of document.querySelectorAll("svg.plot")) {
    const all = Array.from(svg.querySelectorAll("text")).map((t) => [t, t.getBoundingClientRect()]);
    texts += all.length;
    const outer = svg.getBoundingClientRect();
    const frame = svg.querySelector(".frame").getBoundingClientRect();
    for (let i = 0; i < all.length; ++i) {
      const [t, a] = all[i];
      if (!inside(a, outer)) problems.push(svg.id + ": " + name(t) + " leaves the plot");
      if (t.classList.contains("mark") && !inside(a, frame))
        problems.push(svg.id + ": " + name(t) + " leaves the frame");
      for (let j = i + 1; j < all.length; ++j) {
        const [u, b] = all[j];
        const w = Math.min(a.right, b.right) - Math.max(a.left, b.left);
        const h = Math.min(a.bottom, b.bottom) - Math.max(a.top, b.top);
        if (w > 0.5 && h > 0.5) problems.push(svg.id + ": " + name(t) + " overlaps " + name(u));
      }
    }
  }
  const out = document.createElement("pre");
  out.id = "layout-check";
  out.textContent = "texts " + texts + "\n" + problems.join("\n");
  document.body.appendChild(out);
})();
JS
{ sed 's|</body>||; s|</html>||' "$work/compared.html"; printf '<script>\n'; cat "$work/layout.js"
  printf '</script>\n</body>\n</html>\n'; } >"$work/layout.html"
browse --window-size=1400,2400 --dump-dom "file://$work/layout.html" >"$work/layout-dom.html" \
  2>"$work/layout.log" || fail "chromium did not render the page for the layout check"
python3 - "$work/layout-dom.html" <<'PY' || fail "texts of the plots overlap or leave them"
import html, re, sys
found = re.search(r'<pre id="layout-check">(.*?)</pre>', open(sys.argv[1], encoding="utf-8").read(), re.S)
if not found:
    sys.exit("the layout check did not run")
lines = html.unescape(found.group(1)).strip().split("\n")
texts = int(lines[0].split()[1])
if texts < 100:
    sys.exit(f"only {texts} plot texts measured")
if len(lines) > 1:
    print("\n".join(lines[1:]), file=sys.stderr)
    sys.exit(f"{len(lines) - 1} layout problem(s)")
print(f"report.sh: {texts} plot texts, none overlapping or outside")
PY

python3 - "$work/report.png" "$work/dom.html" "$profiles" <<'PY' || fail "the rendered page is not as expected"
import html.parser, struct, sys, zlib

png_path, dom_path, profiles = sys.argv[1], sys.argv[2], int(sys.argv[3])

def pixels(path):
    """The rows of an 8-bit, non-interlaced RGB or RGBA PNG as bytes."""
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG"
    pos, idat = 8, b""
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            assert depth == 8 and colour in (2, 6) and interlace == 0, "unexpected PNG form"
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw, bpp = zlib.decompress(idat), 3 if colour == 2 else 4
    stride, rows, previous = width * bpp, [], bytearray(width * bpp)
    for y in range(height):
        kind, line = raw[y * (stride + 1)], bytearray(raw[y * (stride + 1) + 1:(y + 1) * (stride + 1)])
        for i in range(stride):
            a = line[i - bpp] if i >= bpp else 0
            b, c = previous[i], previous[i - bpp] if i >= bpp else 0
            if kind == 1: line[i] = (line[i] + a) & 255
            elif kind == 2: line[i] = (line[i] + b) & 255
            elif kind == 3: line[i] = (line[i] + (a + b) // 2) & 255
            elif kind == 4:
                p = a + b - c
                pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
                line[i] = (line[i] + (a if pa <= pb and pa <= pc else b if pb <= pc else c)) & 255
        rows.append(bytes(line))
        previous = line
    return width, height, bpp, rows

width, height, bpp, rows = pixels(png_path)
colours, inked = set(), 0
for row in rows[::4]:
    for x in range(0, width * bpp, bpp * 4):
        rgb = row[x:x + 3]
        colours.add(rgb)
        inked += rgb != b"\xff\xff\xff"
sampled = len(rows[::4]) * len(range(0, width * bpp, bpp * 4))
if len(colours) < 16 or inked < sampled // 50:
    sys.exit(f"the screenshot looks blank: {len(colours)} colours, {inked} of {sampled} pixels inked")

class Sections(html.parser.HTMLParser):
    """Counts <section class="profile"> elements that hold an <svg>, and
    notes every reference to something outside the page."""
    def __init__(self):
        super().__init__()
        self.depth, self.current, self.with_plots, self.total = 0, None, 0, 0
        self.outside = []
    def handle_starttag(self, tag, attrs):
        for name, value in attrs:
            if name in ("src", "href", "xlink:href", "data", "srcset") and not (value or "").startswith("#"):
                self.outside.append(f"{tag} {name}={value}")
        if tag in ("script", "link", "iframe", "object", "embed", "img"):
            self.outside.append(tag)
        if tag == "section":
            self.depth += 1
            if ("class", "profile") in attrs:
                self.total, self.current = self.total + 1, self.depth
                self.has_svg = False
        elif tag == "svg" and self.current is not None and not self.has_svg:
            self.has_svg, self.with_plots = True, self.with_plots + 1
    def handle_endtag(self, tag):
        if tag == "section":
            if self.depth == self.current:
                self.current = None
            self.depth -= 1

parser = Sections()
parser.feed(open(dom_path, encoding="utf-8").read())
if parser.outside:
    sys.exit("the page refers to something outside it: " + ", ".join(parser.outside[:5]))
if parser.total != profiles or parser.with_plots != profiles:
    sys.exit(f"{parser.total} profile sections, {parser.with_plots} with plots; {profiles} expected")
print(f"report.sh: {parser.total} profile sections with plots; screenshot {width}x{height}, "
      f"{len(colours)} colours")
PY
echo "report.sh: passed"
