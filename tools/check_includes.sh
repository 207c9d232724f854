#!/bin/sh
# check_includes.sh [ROOT]: the project's own include lines follow the layers. platform/ includes
# only platform/; framework/ only framework/ and platform/; sdk/ of the channel only its bridge
# interface and command records; channel/ and progression/ not each other; no library includes
# app/ (the composition above them all), tests/, tools/ or bench/. Beside these, every library
# folder follows the link order of the subsystems: it includes only folders listed before it in
#   platform framework progression channel_bridge sdk channel battle combat battle_ui lobby devtools
# (channel_bridge is channel/bridge/QFSDKBridge.h and channel/records/; app/ is above them all).
# Prints one line per fault, "<file>:<line>: includes <path>: <rule>", and exits 1 on any.
root=${1:-.}
cd "$root" || exit 2

# folder; what it may not include (ERE on the include path); exceptions; the rule in words
rules='platform;^(framework|battle|combat|battle_ui|progression|lobby|channel|sdk|devtools|app|tests|tools|bench)/;;platform/ includes nothing above it
framework;^(battle|combat|battle_ui|progression|lobby|channel|sdk|devtools|app|tests|tools|bench)/;;framework/ includes only framework/ and platform/
sdk;^(framework|battle|combat|battle_ui|progression|lobby|channel|devtools|app|tests|tools|bench)/;^channel/(bridge/QFSDKBridge\.h|records/);sdk/ includes of channel/ only the bridge interface and the command records
channel;^(progression|sdk|app|tests|tools|bench)/;;channel/ includes neither progression/ nor sdk/
progression;^(channel|app|tests|tools|bench)/;;progression/ does not include channel/
battle;^(app|tests|tools|bench)/;;libraries do not include app/, tests/, tools/ or bench/
combat;^(app|tests|tools|bench)/;;libraries do not include app/, tests/, tools/ or bench/
battle_ui;^(app|tests|tools|bench)/;;libraries do not include app/, tests/, tools/ or bench/
lobby;^(app|tests|tools|bench)/;;libraries do not include app/, tests/, tools/ or bench/
devtools;^(app|tests|tools|bench)/;;libraries do not include app/, tests/, tools/ or bench/'
order='platform framework progression channel_bridge sdk channel battle combat battle_ui lobby devtools'

folders=$(printf '%s\n' "$rules" | cut -d';' -f1)
# shellcheck disable=SC2086
existing=$(for f in $folders; do [ -d "$f" ] && echo "$f"; done)
[ -n "$existing" ] || { echo "check_includes: no library folder below $(pwd)"; exit 2; }

# shellcheck disable=SC2086
grep -rnE --include='*.h' --include='*.hpp' --include='*.cpp' --include='*.inc' \
    '^[[:space:]]*#[[:space:]]*include[[:space:]]*"' $existing |
  RULES=$rules ORDER=$order awk '
    # The layer of a folder or an include path: the bridge interface and the command records
    # of channel/ lie below sdk/, the rest of channel/ above it.
    function layer(path) {
      if (path ~ /^channel\/(bridge\/QFSDKBridge\.h$|records\/)/) return "channel_bridge"
      sub(/\/.*/, "", path)
      return path
    }
    BEGIN {
      k = split(ENVIRON["ORDER"], names, " ")
      for (i = 1; i <= k; i++) rank[names[i]] = i
      for (i = 1; i <= k; i++) {
        below[names[i]] = ""
        for (j = 1; j < i; j++) below[names[i]] = below[names[i]] (j > 1 ? ", " : "") names[j]
        if (i == 1) below[names[i]] = "nothing"
      }
      n = split(ENVIRON["RULES"], lines, "\n")
      for (i = 1; i <= n; i++) {
        split(lines[i], f, ";")
        forbid[f[1]] = f[2]; allow[f[1]] = f[3]; said[f[1]] = f[4]
      }
    }
    {
      file = $0; sub(/:.*/, "", file)
      rest = substr($0, length(file) + 2)
      num = rest; sub(/:.*/, "", num)
      path = rest; sub(/^[^"]*"/, "", path); sub(/".*/, "", path)
      top = file; sub(/\/.*/, "", top)
      if (!(top in forbid)) next
      if (path ~ forbid[top] && (allow[top] == "" || path !~ allow[top])) {
        printf "%s:%s: includes %s: %s\n", file, num, path, said[top]
        bad = 1
        next
      }
      mine = layer(file); theirs = layer(path)
      if ((mine in rank) && (theirs in rank) && rank[theirs] > rank[mine]) {
        printf "%s:%s: includes %s: %s lies below %s in the link order (besides itself: %s)\n", file, num, path, mine, theirs, below[mine]
        bad = 1
      }
    }
    END { exit bad }'
