#!/usr/bin/env bash
# Renders the lesson voice-over clips with espeak-ng from the lesson lines of the three languages:
# OUT/<en|sp|ru>/<lesson>-<line>.ogg, the names the art loader looks for. Run by the build when a
# lesson text changes; espeak-ng and sox are Debian packages that tools/setup.sh installs.
# A missing tool or voice only leaves those clips out (with a warning): the lessons play silent
# rather than the build failing.
set -uo pipefail
out=${1:?usage: make_voiceover.sh OUT_FOLDER}
texts="$(cd "$(dirname "$0")/../.." && pwd)/assets/localization"
warn() { printf 'make_voiceover: %s\n' "$*" >&2; }
mkdir -p "$out"
finish() { touch "$out/rendered"; exit 0; }
for tool in espeak-ng sox node; do
  command -v "$tool" >/dev/null || { warn "$tool is missing: no lesson voice-over (run tools/setup.sh)"; finish; }
done
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
declare -A voices=([en]=en-us [sp]=es [ru]=ru)
for lang in en sp ru; do
  mkdir -p "$out/$lang"
  # One "key<TAB>text" line per lesson line; only keys of the lesson form name files.
  if ! node -e '
    const items = JSON.parse(require("fs").readFileSync(process.argv[1], "utf8")).items || [];
    for (const { key, value } of items)
      if (/^[0-9]{3}_[0-9]{3}$/.test(key) && typeof value === "string")
        console.log(key + "\t" + value.replace(/<[^>]*>/g, "").replace(/\s+/g, " "));
  ' "$texts/tutorialText_$lang.json" >"$tmp/lines"; then
    warn "tutorialText_$lang.json is unreadable: no $lang voice-over"
    continue
  fi
  while IFS=$'\t' read -r key text; do
    # The text goes to espeak-ng on stdin, never through a shell.
    if ! printf '%s' "$text" | espeak-ng -v "${voices[$lang]}" -s 150 --stdin -w "$tmp/line.wav" 2>"$tmp/err"; then
      warn "espeak-ng cannot speak ${voices[$lang]} ($(head -c 200 "$tmp/err")): no $lang voice-over"
      break
    fi
    sox "$tmp/line.wav" -r 22050 -c 1 "$tmp/clip.wav" pad 0 0.2 norm -3 &&
      sox "$tmp/clip.wav" -C 3 "$out/$lang/${key/_/-}.ogg" || warn "sox failed on $lang $key"
  done <"$tmp/lines"
done
finish
