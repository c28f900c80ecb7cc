# Counts the guest instructions that qemu ran, from its log of
# `-d in_asm,exec,nochain`: each translated block is logged once ("IN:", one line per
# instruction, a blank line), right before its first run; every run of a block is a
# "Trace" line (nochain sends every block through the logging loop). A block's key is
# the bracket of its Trace line (its pc and translation flags), so a block translated
# again under other flags is counted by its own size.
#
# Prints one line per block start address: "PC INSTRUCTIONS" (hex pc without 0x,
# decimal count), then "total N". Problems go to standard error and end with status 1.
BEGIN { counting = 0; pending = -1; unsized = 0; stopped = 0 }

/^IN:/ { counting = 1; n = 0; next }
counting {
  if (substr($0, 1, 2) == "0x") { n++; next }
  counting = 0
  pending = n
}
/^Trace / {
  # Trace 0: 0xHOST [xxxxxxxx/PC/xxxxxxxx/xxxxxxxx] symbol
  key = $4
  if (pending >= 0) { size[key] = pending; pending = -1 }
  else if (!(key in size)) { unsized++; next }
  runs[key]++
  next
}
# A block that was entered but left before its first instruction (an exit request):
# its run did not happen.
/^Stopped execution of TB chain before/ {
  stopped++
  split($0, parts, /[][]/)
  pc_of_stop[parts[2]]++
  next
}

END {
  total = 0
  for (key in runs) {
    split(key, f, "/")
    count = runs[key] * size[key]
    by_pc[f[2]] += count
    last_size[f[2]] = size[key]
    total += count
  }
  for (pc in pc_of_stop) {
    # the message gives the pc alone; the block's size is the one it last had
    count = pc_of_stop[pc] * last_size[pc]
    by_pc[pc] -= count
    total -= count
  }
  for (pc in by_pc) if (by_pc[pc] != 0) print pc, by_pc[pc]
  print "total", total
  if (unsized > 0) {
    print "guest_instructions: " unsized " block runs without a translation seen" > "/dev/stderr"
    exit 1
  }
}
