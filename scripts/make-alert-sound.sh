#!/usr/bin/env bash
# Makes data/alert.mp3, the short two-tone chime that announces a fired alert. The sound is our
# own, synthesised by sox; run this again only to change it (needs: sox libsox-fmt-mp3).
set -euo pipefail
cd "$(dirname "$0")/.."
out=resources/data/alert.mp3
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
sox -n -r 44100 -c 1 "$tmp/high.wav" synth 0.18 sine 1318.5 fade q 0.01 0.18 0.08 vol 0.6
sox -n -r 44100 -c 1 "$tmp/low.wav" synth 0.30 sine 987.8 fade q 0.01 0.30 0.20 vol 0.6
sox "$tmp/high.wav" "$tmp/low.wav" -C 64 "$out"
echo "$out: $(soxi -D "$out") s"
