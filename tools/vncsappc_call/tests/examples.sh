#!/usr/bin/env bash
# Examples run from the command line: their trace lines, the calls the
# fakes received and the result bytes.
#   examples.sh VNCSAPPC_CALL
set -uo pipefail
call=$1
fail=0
expect() { # name, expected output on stdin, command arguments...
  local name=$1; shift
  local want got
  want=$(cat)
  got=$("$call" "$@" 2>&1) || { echo "$name: exit status $?"; fail=1; }
  if [[ "$got" != "$want" ]]; then
    echo "$name differs:"; diff <(echo "$want") <(echo "$got"); fail=1
  fi
}

expect "int array there and back" --trace \
  MarshalTest_IntArrayInputFunction ia:1,-2,2147483647 -- MarshalTest_IntArrayRetFunction -- MarshalTest_getIntValueArray <<'EOF'
trace: DURAD -> MarshalTest::IntArrayInputFunction(s[3] =  arr )
trace: DURAD <- MarshalTest::IntArrayInputFunction()
call: MarshalTest::IntArrayInputFunction([1, -2, 2147483647])
result: 01
trace: DURAD -> MarshalTest::IntArrayRetFunction()
trace: DURAD <- MarshalTest::IntArrayRetFunction() : [3]
call: MarshalTest::IntArrayRetFunction()
result: 01 03 00 00 00 01 00 00 00 FE FF FF FF FF FF FF 7F
trace: DURAD -> MarshalTest::getIntValueArray
trace: DURAD <- MarshalTest::getIntValueArray() :  : [3]
call: MarshalTest::getIntValueArray()
result: 01 03 00 00 00 01 00 00 00 FE FF FF FF FF FF FF 7F
EOF

expect "properties and their functions" --trace \
  MarshalTest_setIntValue i:-7 -- MarshalTest_IntRetFunction -- MarshalTest_setUIntValue u:4294967295 -- \
  MarshalTest_getUIntValue -- MarshalTest_setDoubleValue d:0.1 -- MarshalTest_getDoubleValue -- \
  MarshalTest_StringArrayInputFunction 'sa:a,,b\,c' -- MarshalTest_StringArrayRetFunction -- MarshalTest_EnumRetFunction <<'EOF'
trace: DURAD -> setIntValue()
call: MarshalTest::setIntValue(-7)
result: null
trace: DURAD -> MarshalTest::IntRetFunction()
trace: DURAD <- MarshalTest::IntRetFunction() : -7
call: MarshalTest::IntRetFunction()
result: 01 F9 FF FF FF
trace: DURAD -> setUIntValue()
call: MarshalTest::setUIntValue(4294967295)
result: null
trace: DURAD -> MarshalTest::getUIntValue
trace: DURAD <- MarshalTest::getUIntValue() :  : 4294967295
call: MarshalTest::getUIntValue()
result: 01 FF FF FF FF
trace: DURAD -> setDoubleValue()
call: MarshalTest::setDoubleValue(0.1)
result: null
trace: DURAD -> MarshalTest::getDoubleValue
trace: DURAD <- MarshalTest::getDoubleValue() :  : 0.1
call: MarshalTest::getDoubleValue()
result: 01 9A 99 99 99 99 99 B9 3F
trace: DURAD -> MarshalTest::StringArrayInputFunction(s[3] =  arr )
trace: DURAD <- MarshalTest::StringArrayInputFunction()
call: MarshalTest::StringArrayInputFunction(["a", "", "b,c"])
result: 01
trace: DURAD -> MarshalTest::StringArrayRetFunction()
trace: DURAD <- MarshalTest::StringArrayRetFunction() : [3]
call: MarshalTest::StringArrayRetFunction()
result: 01 03 00 00 00 61 00 00 00 00 00 62 00 2C 00 63 00 00 00
trace: DURAD -> MarshalTest::EnumRetFunction()
trace: DURAD <- MarshalTest::EnumRetFunction()BarChart
call: MarshalTest::EnumRetFunction()
result: 01 02 00 00 00
EOF

expect "stopped: refused, the stores untouched" --stop --trace \
  MarshalTest_setBoolValue b:1 -- MarshalTest_getBoolValue <<'EOF'
trace: DURAD -> setBoolValue()
trace: DURAD <- setBoolValue() : Exception : Macro execution is stopped
result: 00 4D 00 61 00 63 00 72 00 6F 00 20 00 65 00 78 00 65 00 63 00 75 00 74 00 69 00 6F 00 6E 00 20 00 69 00 73 00 20 00 73 00 74 00 6F 00 70 00 70 00 65 00 64 00 00 00 4D 00 61 00 72 00 73 00 68 00 61 00 6C 00 54 00 65 00 73 00 74 00 3A 00 3A 00 42 00 6F 00 6F 00 6C 00 56 00 61 00 6C 00 75 00 65 00 00 00
trace: DURAD -> MarshalTest::getBoolValue
result: 00 4D 00 61 00 63 00 72 00 6F 00 20 00 65 00 78 00 65 00 63 00 75 00 74 00 69 00 6F 00 6E 00 20 00 69 00 73 00 20 00 73 00 74 00 6F 00 70 00 70 00 65 00 64 00 00 00 4D 00 61 00 72 00 73 00 68 00 61 00 6C 00 54 00 65 00 73 00 74 00 3A 00 3A 00 42 00 6F 00 6F 00 6C 00 56 00 61 00 6C 00 75 00 65 00 00 00
EOF

expect "answers, throws and the level" --trace --level 2 --answer getIntValue=i:42 --throw IntRetFunction=boom \
  MarshalTest_getIntValue -- MarshalTest_IntRetFunction -- MarshalTest_StringInputFunction s:100% <<'EOF'
call: MarshalTest::getIntValue()
result: 01 2A 00 00 00
call: MarshalTest::IntRetFunction()
result: 00 62 00 6F 00 6F 00 6D 00 00 00 66 00 61 00 6B 00 65 00 00 00
call: MarshalTest::StringInputFunction("100%")
result: 01
EOF

expect "percent in a trace" --trace MarshalTest_StringInputFunction s:100% <<'EOF'
trace: DURAD -> MarshalTest::StringInputFunction(s = "100/")
trace: DURAD <- MarshalTest::StringInputFunction()
call: MarshalTest::StringInputFunction("100%")
result: 01
EOF

expect "application refusals and failures" --trace --throw GetView='Invalid index for view access!' \
  Application_setActiveView b:0 -- Application_ShowGraph i:0 b:0 -- Application_GetView i:-1 -- Application_CreateGraphData <<'EOF'
trace: DURAD -> setActiveView()
trace: DURAD <- setActiveView() : Exception : No view given
result: 00 4E 00 6F 00 20 00 76 00 69 00 65 00 77 00 20 00 67 00 69 00 76 00 65 00 6E 00 00 00 41 00 70 00 70 00 6C 00 69 00 63 00 61 00 74 00 69 00 6F 00 6E 00 3A 00 3A 00 41 00 63 00 74 00 69 00 76 00 65 00 56 00 69 00 65 00 77 00 00 00
trace: DURAD -> Application::ShowGraph(outputIndex = 0, graphicData = 0000000000000000)
trace: DURAD <- ShowGraph() : Exception : No graph data given
result: 00 4E 00 6F 00 20 00 67 00 72 00 61 00 70 00 68 00 20 00 64 00 61 00 74 00 61 00 20 00 67 00 69 00 76 00 65 00 6E 00 00 00 41 00 70 00 70 00 6C 00 69 00 63 00 61 00 74 00 69 00 6F 00 6E 00 3A 00 3A 00 53 00 68 00 6F 00 77 00 47 00 72 00 61 00 70 00 68 00 00 00
trace: DURAD -> Application::GetView(Index = -1)
trace: DURAD <- GetView() : Exception : Invalid index for view access!
call: Application::GetView(-1)
result: 00 49 00 6E 00 76 00 61 00 6C 00 69 00 64 00 20 00 69 00 6E 00 64 00 65 00 78 00 20 00 66 00 6F 00 72 00 20 00 76 00 69 00 65 00 77 00 20 00 61 00 63 00 63 00 65 00 73 00 73 00 21 00 00 00 66 00 61 00 6B 00 65 00 00 00
trace: DURAD -> Application::CreateGraphData()
trace: DURAD <- Application::CreateGraphData()
call: Application::CreateGraphData()
result: 01 00 00 01 00 00 00 00 01 00 00 00 00 00 00 00 00 00 00 00
EOF

expect "file writer while stopped" --trace --stop FileWriter_StartWriting u:5 u:250 -- FileWriter_Close b:1 -- \
  FileWriter_getPath -- Application_getReturnValue <<'EOF'
trace: DURAD -> FileWriter::StartWriting(Lines = 5, Interval = 250)
trace: DURAD <- StartWriting() : Exception : Macro execution is stopped
result: 00 4D 00 61 00 63 00 72 00 6F 00 20 00 65 00 78 00 65 00 63 00 75 00 74 00 69 00 6F 00 6E 00 20 00 69 00 73 00 20 00 73 00 74 00 6F 00 70 00 70 00 65 00 64 00 00 00 46 00 69 00 6C 00 65 00 57 00 72 00 69 00 74 00 65 00 72 00 3A 00 3A 00 53 00 74 00 61 00 72 00 74 00 57 00 72 00 69 00 74 00 69 00 6E 00 67 00 00 00
trace: DURAD -> FileWriter::Close(erase = true)
trace: DURAD <- FileWriter::Close()
call: FileWriter::Close(true)
result: 01
trace: DURAD -> FileWriter::getPath
result: 00 4D 00 61 00 63 00 72 00 6F 00 20 00 65 00 78 00 65 00 63 00 75 00 74 00 69 00 6F 00 6E 00 20 00 69 00 73 00 20 00 73 00 74 00 6F 00 70 00 70 00 65 00 64 00 00 00 46 00 69 00 6C 00 65 00 57 00 72 00 69 00 74 00 65 00 72 00 3A 00 3A 00 50 00 61 00 74 00 68 00 00 00
trace: DURAD -> Application::getReturnValue
trace: DURAD <- Application::getReturnValue() :  : 0
call: Application::getReturnValue()
result: 01 00 00 00 00
EOF

expect "view: a setter, its getter, an operation" --trace --answer getCurrentLine=l:12 View_setCurrentLine l:12 -- View_getCurrentLine -- View_Select l:1200 b:0 b:1 -- View_MultiFind sa:a+\,b b:1 i:1 i:0 b:0 <<'EOF'
trace: DURAD -> setCurrentLine()
call: View::setCurrentLine(12)
result: null
trace: DURAD -> View::getCurrentLine
trace: DURAD <- View::getCurrentLine() : 12
call: View::getCurrentLine()
result: 01 0C 00 00 00 00 00 00 00
trace: DURAD -> View::Select(line = 1200, extend = false, add = true)
trace: DURAD <- View::Select()
call: View::Select(1200, false, true)
result: 01
trace: DURAD -> View::MultiFind(expressions[2] =  arr , matchCase = true, searchType = Regex, collectType = Nothing, suppressPositionChange = false)
trace: DURAD <- View::MultiFind() : 0
call: View::MultiFind(["a+", "b"], true, 1, 0, false)
result: 01 00 00 00 00
EOF

expect "settings: a setter, its getter, the stack" --trace --answer getLineThreads=u:1 Settings_setLineThreads u:0 -- Settings_getLineThreads -- Settings_Push <<'EOF'
trace: DURAD -> setLineThreads()
call: Settings::setLineThreads(0)
result: null
trace: DURAD -> Settings::getLineThreads
trace: DURAD <- Settings::getLineThreads() :  : 1
call: Settings::getLineThreads()
result: 01 01 00 00 00
trace: DURAD -> Settings::Push()
trace: DURAD <- Settings::Push()
call: Settings::Push()
result: 01
EOF

expect "view and settings while stopped" --stop --trace View_SaveAs s:/tmp/x.log -- Settings_Push -- Settings_getBufferSize -- View_getLines <<'EOF'
trace: DURAD -> View::SaveAs(FileName = "/tmp/x.log")
trace: DURAD <- View::SaveAs() : Exception : Macro execution is stopped
result: 00 4D 00 61 00 63 00 72 00 6F 00 20 00 65 00 78 00 65 00 63 00 75 00 74 00 69 00 6F 00 6E 00 20 00 69 00 73 00 20 00 73 00 74 00 6F 00 70 00 70 00 65 00 64 00 00 00 56 00 69 00 65 00 77 00 3A 00 3A 00 53 00 61 00 76 00 65 00 41 00 73 00 00 00
trace: DURAD -> Settings::Push()
trace: DURAD <- Settings::Push()
call: Settings::Push()
result: 01
trace: DURAD -> Settings::getBufferSize
result: 00 4D 00 61 00 63 00 72 00 6F 00 20 00 65 00 78 00 65 00 63 00 75 00 74 00 69 00 6F 00 6E 00 20 00 69 00 73 00 20 00 73 00 74 00 6F 00 70 00 70 00 65 00 64 00 00 00 53 00 65 00 74 00 74 00 69 00 6E 00 67 00 73 00 3A 00 3A 00 42 00 75 00 66 00 66 00 65 00 72 00 53 00 69 00 7A 00 65 00 00 00
trace: DURAD -> View::getLines
result: 00 4D 00 61 00 63 00 72 00 6F 00 20 00 65 00 78 00 65 00 63 00 75 00 74 00 69 00 6F 00 6E 00 20 00 69 00 73 00 20 00 73 00 74 00 6F 00 70 00 70 00 65 00 64 00 00 00 56 00 69 00 65 00 77 00 3A 00 3A 00 4C 00 69 00 6E 00 65 00 73 00 00 00
EOF
exit $fail
