#!/bin/sh
# Drives neogrid_demo's grid dropdown page on an X server (run inside scripts/on-xvfb): opens the
# popup with a click on the drop button and takes row 10 with a click, both through xdotool.
# Writes OUT/log.txt (the demo's log) and OUT/GridDropDownXvfbOpen.png (the screen with the popup
# open).
demo=$1
out=$2
mkdir -p "$out"
rm -f "$out/log.txt" "$out/GridDropDownXvfbOpen.png"
ZELK_BACKEND=x11 "$demo" --griddropdown --log --capture "$out/GridDropDownXvfbOpen.png" >"$out/log.txt" 2>"$out/err.txt" &
pid=$!
# Waits (at most 10 s) until the demo's log holds a line beginning with WORD.
waitfor() {
  n=0
  while ! grep -q "^$1" "$out/log.txt" 2>/dev/null && [ $n -lt 200 ]; do sleep 0.05; n=$((n + 1)); done
}
waitfor ready
waitfor button
bx=$(awk '$1 == "button" { print $2 }' "$out/log.txt")
by=$(awk '$1 == "button" { print $3 }' "$out/log.txt")
xdotool mousemove "$bx" "$by" click 1
waitfor "row 10 "
rx=$(awk '$1 == "row" && $2 == 10 { print $3 }' "$out/log.txt")
ry=$(awk '$1 == "row" && $2 == 10 { print $4 }' "$out/log.txt")
xdotool mousemove "$rx" "$ry" click 1
waitfor select
kill "$pid" 2>/dev/null
wait "$pid" 2>/dev/null
exit 0
