#!/usr/bin/env bash
# The connector driven from the command line over a macro folder written here: entries, a macro
# that writes a file, one that throws, a formatter with a character beyond the BMP.
#   examples.sh VNCSLOAD_RUN
set -uo pipefail
run=$1
fail=0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/macros/one"
cat > "$work/macros/one/Macros.cs" <<CS
using Vuna;
public class Writes : VunaMacro {
    public override string Description { get { return "writes a file"; } }
    public override void Execute() { System.IO.File.WriteAllText("$work/written.txt", "from the macro"); }
}
public class Throws : VunaMacro { public override void Execute() { throw new System.Exception("bad thing"); } }
public class Marks : VunaFormatter {
    public override LineFormatInfo[] Format(string input, int width) {
        return new[] { new LineFormatInfo { Content = input + "\U0001F600", Colors = new[] {
            new ColorInfo { BackColor = 0xFF0000, ForeColor = 0x00FF00, Offset = 1, Length = width } } } };
    }
}
CS
expect() { # name, expected output on stdin, arguments...
  local name=$1; shift
  local want got
  want=$(cat)
  # The framework line names the machine's Mono (checked below), a connected view its address.
  got=$("$run" "$@" 2>/dev/null | grep -v "^framework " | sed -E 's/^connect [1-9][0-9]* /connect CONNECTED /') ||
    { echo "$name: exit status $?"; fail=1; }
  if [[ "$got" != "$want" ]]; then
    echo "$name differs:"; diff <(echo "$want") <(echo "$got"); fail=1
  fi
}
src="$work/macros/one/Macros.cs"

expect "compile with the log" --log 3 --no-samples compile "$work/macros" <<EOF2
log: Compiling $work/macros
log: Compiling -- found Writes
log: Compiling -- found Throws
log: Compiling -- found Marks
entry 1	Writes	Writes	Writes	writes a file	$src
entry 1	Throws	Throws	Throws		$src
entry 2	Marks	Marks	Marks		$src
EOF2

expect "a macro writes a file" --no-samples run "$work/macros" Writes <<'EOF2'
done
EOF2
[[ $(cat "$work/written.txt" 2>/dev/null) == "from the macro" ]] || { echo "the macro wrote no file"; fail=1; }

expect "a macro that throws" --no-samples run "$work/macros" Throws <<'EOF2'
call: Application::WriteMessage("Throws: bad thing", 3, null)
done
EOF2

expect "a formatter" --no-samples format "$work/macros" Marks 5 'a%b' <<'EOF2'
line a%b😀
colour 16711680 65280 1 5
EOF2

expect "update gives nothing" update "$work/macros" <<'EOF2'
entries 0
EOF2

mkdir -p "$work/ext/one"
cat > "$work/ext/one/Extender.cs" <<'CS'
using Vuna;
public class LogLines : ViewExtender {
    public override string FilePattern { get { return "*.log"; } }
    public override void Connect(ViewEventDispatcher d) {
        d.DisplayLine += (content, line) => {
            _View.CurrentLine = line;
            return new LineFormatInfo { Content = _View.Name + ": " + content, Colors = new[] { new ColorInfo() } };
        };
        d.OnClose += () => { throw new System.InvalidOperationException("keep it open"); };
    }
}
CS
expect "an extender through its events" --debug --no-samples --answer getName=s:a.log \
  extend "$work/ext" server.LOG 'first %s' 'second' <<EOF2
connect CONNECTED extender "LogLines"
has 0 0 1 1 0 0 0
call: View::setCurrentLine(0)
call: View::getName()
line 0 "a.log: first %s" colours 1
call: View::setCurrentLine(1)
call: View::getName()
line 1 "a.log: second" colours 1
close 1 success=0 message="keep it open" stack="  at LogLines.<Connect>m__1 () [0x00006] in $work/ext/one/Extender.cs:9 "
disconnect
line 0 null
EOF2

expect "a file without extender" --no-samples extend "$work/ext" notes.txt one <<'EOF2'
connect 0 extender "-"
has 0 0 0 0 0 0 0
line 0 "" colours 0
close 1 success=1 message="" stack=""
disconnect
line 0 null
EOF2

# The framework line and the sample come along.
out=$("$run" compile "$work/macros" 2>/dev/null)
grep -q '^entry 1	HelloMacro	' <<<"$out" || { echo "no sample"; fail=1; }
grep -q '^framework Mono ' <<<"$out" || { echo "no framework line"; fail=1; }
exit $fail
