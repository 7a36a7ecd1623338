#!/usr/bin/env bash
# Whole-process timings of the engine beside its anchors, measured as a user would see them:
#   loop     statements per second of an add/mov/add/if/goto loop, from the slope between a
#            1M and a 5M iteration run of `morvane --headless`; beside it Lua 5.4 running the
#            same loop with the variables in a table
#   load     a headless run of a game whose 100 files hold 20 MB of script and 9,998 labels
#            (10,000 with *define and *start), ending at once; beside it `cat` of the same files
#   startup  a headless run of a four-line game; beside it `lua5.4 -e ''`
#
# Needs hyperfine, lua5.4 and cat (scripts/install-deps.sh installs them).
# usage: bench/whole_process.sh [ENGINE] [ROUNDS]
#   ENGINE  the morvane executable (default: build/morvane)
#   ROUNDS  how many times each pairing is run (default: 5). Each round runs the commands of a
#           pairing one after another a few times; the figures are the medians over all rounds,
#           so the two sides of a pairing meet the same noise.
set -euo pipefail
cd "$(dirname "$0")/.."
engine=$(realpath "${1:-build/morvane}")
rounds=${2:-5}
for tool in hyperfine lua5.4 cat; do
  command -v "$tool" >/dev/null || { echo "whole_process.sh: $tool is missing (scripts/install-deps.sh)" >&2; exit 2; }
done
[ -x "$engine" ] || { echo "whole_process.sh: no engine at $engine" >&2; exit 2; }

work=$(mktemp -d /tmp/morvane-bench-XXXXXX)
trap 'rm -rf "$work"' EXIT

# The games and the Lua loop.
lua5.4 - "$work" <<'LUA'
local work = ...
local function write(path, text)
  local f = assert(io.open(path, "wb"))
  f:write(text)
  f:close()
end
local function mkdir(path) assert(os.execute("mkdir -p '" .. path .. "'")) end

for _, n in ipairs({1000000, 5000000}) do
  local dir = work .. "/loop" .. n
  mkdir(dir)
  write(dir .. "/0.txt", "*define\nnumalias three,3\ngame\n*start\n*loop\nadd %1,three\nmov %2,%1\n" ..
        "add %0,1\nif %0<" .. n .. " goto *loop\nend\n")
end
write(work .. "/loop.lua", "local n = tonumber(arg[1])\nlocal v = {0, 0, 0}\n::again::\n" ..
      "v[2] = v[2] + 3\nv[3] = v[2]\nv[1] = v[1] + 1\nif v[1] < n then goto again end\n")

-- About 200 KB a file: 100 labels, each followed by command lines.
mkdir(work .. "/load")
local label = 0
for f = 0, 99 do
  local parts = {}
  if f == 0 then parts[#parts + 1] = "*define\ngame\n*start\nend\n" end
  for _ = 1, 100 do
    local block = {}
    local size = 0
    if label < 9998 then
      block[1] = "*label" .. label .. "\n"
      size = #block[1]
      label = label + 1
    end
    local line = "mov %1,%1+1:add %2,3 ; a comment on this line\n"
    while size < 2000 do
      block[#block + 1] = line
      size = size + #line
    end
    parts[#parts + 1] = table.concat(block)
  end
  write(work .. "/load/" .. f .. ".txt", table.concat(parts))
end

mkdir(work .. "/startup")
write(work .. "/startup/0.txt", "*define\ngame\n*start\nend\n")
LUA

# Runs the commands of one pairing in rounds and prints the median wall time of each, in
# milliseconds, one a line, in the order given.
medians() {
  local json=()
  for ((r = 0; r < rounds; r++)); do
    hyperfine -N --style none --warmup 1 --runs 5 --export-json "$work/round$r.json" "$@" >/dev/null
    json+=("$work/round$r.json")
  done
  lua5.4 - "${#@}" "${json[@]}" <<'LUA'
local count = tonumber(arg[1])
local times = {}
for i = 1, count do times[i] = {} end
for j = 2, #arg do
  local text = assert(io.open(arg[j])):read("a")
  local i = 0
  for list in text:gmatch('"times"%s*:%s*%[(.-)%]') do
    i = i + 1
    for t in list:gmatch("[%d%.eE%-]+") do table.insert(times[i], tonumber(t)) end
  end
end
for i = 1, count do
  local t = times[i]
  table.sort(t)
  local m = #t % 2 == 1 and t[(#t + 1) // 2] or (t[#t // 2] + t[#t // 2 + 1]) / 2
  print(string.format("%.3f", m * 1000))
end
LUA
}

echo "engine: $engine; $rounds rounds; medians of all runs"
echo

mapfile -t t < <(medians "$engine --headless $work/loop1000000" "$engine --headless $work/loop5000000" \
                         "lua5.4 $work/loop.lua 1000000" "lua5.4 $work/loop.lua 5000000")
lua5.4 -e "
local e1, e5, l1, l5 = ${t[0]}, ${t[1]}, ${t[2]}, ${t[3]}
local statements = 4000000 * 5
local engine, lua = statements / (e5 - e1) / 1000, statements / (l5 - l1) / 1000
print(string.format('loop     morvane %.1f M statements/s (1M: %.1f ms, 5M: %.1f ms)', engine, e1, e5))
print(string.format('         lua5.4  %.1f M statements/s (1M: %.1f ms, 5M: %.1f ms); ratio %.2f', lua, l1, l5, lua / engine))"

files=()
for i in $(seq 0 99); do files+=("$work/load/$i.txt"); done
mapfile -t t < <(medians "$engine --headless $work/load" "cat ${files[*]}")
lua5.4 -e "print(string.format('load     morvane %.1f ms, cat %.1f ms; ratio %.2f', ${t[0]}, ${t[1]}, ${t[0]} / ${t[1]}))"

mapfile -t t < <(medians "$engine --headless $work/startup" "lua5.4 -e ''")
lua5.4 -e "print(string.format('startup  morvane %.2f ms, lua5.4 -e \'\' %.2f ms', ${t[0]}, ${t[1]}))"
