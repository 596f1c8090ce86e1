#!/bin/sh
# Drives neogrid_demo's grid dropdown page of 100,000 made-up names on an X server (run inside
# scripts/on-xvfb): opens the popup with a click on the drop button, then types "ab" through
# xdotool, each key narrowing the popup's rows. Writes OUT/narrow-log.txt (the demo's log) and
# OUT/GridDropDownXvfbNarrowed.png (the screen after the last narrowing).
demo=$1
out=$2
mkdir -p "$out"
rm -f "$out/narrow-log.txt" "$out/GridDropDownXvfbNarrowed.png"
ZELK_BACKEND=x11 "$demo" --griddropdown --narrow --rows 100000 --log --capture "$out/GridDropDownXvfbNarrowed.png" \
  >"$out/narrow-log.txt" 2>"$out/narrow-err.txt" &
pid=$!
# Waits (at most 20 s) until the demo's log holds a line beginning with WORD.
waitfor() {
  n=0
  while ! grep -q "^$1" "$out/narrow-log.txt" 2>/dev/null && [ $n -lt 400 ]; do sleep 0.05; n=$((n + 1)); done
}
waitfor ready
waitfor button
bx=$(awk '$1 == "button" { print $2 }' "$out/narrow-log.txt")
by=$(awk '$1 == "button" { print $3 }' "$out/narrow-log.txt")
xdotool mousemove "$bx" "$by" click 1
waitfor open
# The popup grid takes the focus as it opens; the server hands it over a moment later.
sleep 0.5
xdotool type --delay 100 ab
waitfor "shown ab"
# A key typed while the demo waited for a repaint is narrowed inside that wait: the outer narrowing
# then captures and logs its own "shown" line after the inner one's. The demo is ended once each
# narrowing has been shown, not in the middle of writing a capture.
n=0
while [ "$(grep -c '^narrowed ' "$out/narrow-log.txt")" -gt "$(grep -c '^shown ' "$out/narrow-log.txt")" ] && [ $n -lt 400 ]; do
  sleep 0.05
  n=$((n + 1))
done
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
