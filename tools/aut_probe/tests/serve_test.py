#!/usr/bin/python3
"""aut_probe serve from outside, as python3-dbus sees it: every value kind through the typed
interface and through Invoke, the errors' bodies, and the objects of a client that leaves.
Run inside its own session bus:  dbus-run-session -- serve_test.py AUT_PROBE"""
import os
import subprocess
import sys
import tempfile

try:
    import dbus
except ImportError:
    print("SKIP: python3-dbus is not installed (scripts/packages.txt)")
    sys.exit(77)

probe = sys.argv[1]
failures = []


def check(what, got, want):
    if got != want:
        failures.append(f"{what}: got {got!r}, want {want!r}")


def plain(value):
    """The value without python-dbus's wrappers: lists, ints, floats, strings."""
    if isinstance(value, (dbus.Array, list)):
        return [plain(v) for v in value]
    if isinstance(value, dbus.Boolean):
        return bool(value)
    if isinstance(value, str):
        return str(value)
    if isinstance(value, float):
        return float(value)
    return int(value)


def wire(value):
    """The signature python-dbus sent or received the value with."""
    if isinstance(value, dbus.Array):
        return "a" + (value.signature or "?")
    return {dbus.Int16: "n", dbus.Int32: "i", dbus.Int64: "x", dbus.UInt32: "u", dbus.UInt16: "q",
            dbus.Double: "d", dbus.Boolean: "b", dbus.String: "s", dbus.ObjectPath: "o"}.get(type(value), "?")


tmp = tempfile.mkdtemp()
server = subprocess.Popen([probe, "serve"], stdout=subprocess.PIPE, text=True, env=dict(os.environ, tmp=tmp))
lines = []


def next_line():
    line = server.stdout.readline().strip()
    lines.append(line)
    return line


if next_line() != "ready":
    print("FAIL: aut_probe serve did not get ready:", lines)
    sys.exit(1)

bus = dbus.SessionBus()
root = dbus.Interface(bus.get_object("Vuna.Application", "/vuna"), "vuna.Automation1.Server")
marshal = bus.get_object("Vuna.Application", root.CreateObject("VunaTest.MarshalTest"))
typed = dbus.Interface(marshal, "vuna.Automation1.MarshalTest")
late = dbus.Interface(marshal, "vuna.Automation1.Dispatch")
props = dbus.Interface(marshal, "org.freedesktop.DBus.Properties")
IFACE = "vuna.Automation1.MarshalTest"

text = "Ωmega ü 😀 日本 \u00e9"
long_list = list(range(-3, 20000, 7))
# property, value put, value read back, signature of Invoke's result
cases = [
    ("StringValue", dbus.String(text), text, "s"),
    ("IntValue", dbus.Int32(-2147483648), -2147483648, "i"),
    ("DoubleValue", dbus.Double(-0.15625), -0.15625, "d"),
    ("BoolValue", dbus.Int32(-1), -1, "i"),
    ("BoolValue", dbus.Int32(0), 0, "i"),
    ("UIntValue", dbus.Int32(-1), -1, "i"),
    ("IntValueArray", dbus.Array([dbus.Int32(v) for v in long_list], signature="v"), long_list, "ai"),
    ("IntValueArray", dbus.Array([], signature="v"), [], None),
    ("Int64ValueArray", dbus.Array([dbus.Int64(2**53 + 1), dbus.Int64(-2**63)], signature="v"), [2**53 + 1, -2**63], "ax"),
    ("StringValueArray", dbus.Array([dbus.String("ä"), dbus.String(""), dbus.String("𝄞")], signature="v"), ["ä", "", "𝄞"], "as"),
    ("StringValueArray", dbus.Array([], signature="v"), [], None),
    ("DoubleValueArray", dbus.Array([dbus.Double(0.5), dbus.Int32(3)], signature="v"), [0.5, 3.0], "av"),
    ("BoolValueArray", dbus.Array([dbus.Int32(1), dbus.Int32(0)], signature="v"), [1, 0], "ai"),
]
for name, put, want, late_signature in cases:
    props.Set(IFACE, name, put)
    check(f"Get {name}", plain(props.Get(IFACE, name)), want)
    results = late.Invoke(name, dbus.Byte(2), dbus.Array([], signature="v"))
    if late_signature is None:
        check(f"Invoke get {name}: no result", len(results), 0)
    else:
        check(f"Invoke get {name}", plain(results[0]), want)
        check(f"Invoke get {name} travels as", wire(results[0]), late_signature)

late.Invoke("stringvalue", dbus.Byte(4), [dbus.String("𝄞 via Invoke")])
check("typed method after a put through Invoke", plain(typed.StringRetFunction()), "𝄞 via Invoke")
late.Invoke("BoolValue", dbus.Byte(4), [dbus.Boolean(True)])
check("a flag of the wire arrives as -1", plain(typed.BoolRetFunction()), -1)
typed.Int64ArrayInputFunction(dbus.Array([dbus.Int64(-5), dbus.Int64(2**32)], signature="v"))
check("Int64ArrayRetFunction", plain(typed.Int64ArrayRetFunction()), [-5, 2**32])


def error_of(path, interface, member, signature="", *args):
    """The error name and the whole body (python-dbus's exceptions keep only the first text)."""
    import dbus.lowlevel
    message = dbus.lowlevel.MethodCallMessage("Vuna.Application", path, interface, member)
    if signature:
        message.append(*args, signature=signature)
    replies = []
    bus.send_message_with_reply(message, replies.append, 30.0).block()
    if not isinstance(replies[0], dbus.lowlevel.ErrorMessage):
        return None, []
    return replies[0].get_error_name(), [plain(a) for a in replies[0].get_args_list()]


writer = bus.get_object("Vuna.Application", root.CreateObject("VunaTest.FileWriter"))
writer_late = dbus.Interface(writer, "vuna.Automation1.Dispatch")
check("CreateFile with both defaults", plain(writer_late.Invoke("createfile", dbus.Byte(1), dbus.Array([], signature="v"))),
      [os.path.join(tmp, "file.txt")])
writer_late.Invoke("Close", dbus.Byte(1), dbus.Array([], signature="v"))
graph = bus.get_object("Vuna.Application", root.CreateObject("VunaTest.GraphData"))
DISPATCH = "vuna.Automation1.Dispatch"
check("unknown member", error_of(marshal.object_path, DISPATCH, "Invoke", "syav", "Nope", 1, []),
      ("vuna.Automation1.Error.UnknownMember", ["Unknown name.", "", 0x80020006 - 2**32, "IMarshalTest"]))
check("a MarshalTest for an Axis", error_of(graph.object_path, DISPATCH, "Invoke", "syav", "XAxis", 4, [marshal.object_path]),
      ("vuna.Automation1.Error.Failed", ["Invalid object (not a Axis)", "VunaApplication", 0x80004005 - 2**32, "IGraphData"]))
SERVER = "vuna.Automation1.Server"
check("Vuna.View", error_of("/vuna", SERVER, "CreateObject", "s", "Vuna.View"),
      ("vuna.Automation1.Error.Failed", ["Class not registered", "", 0x80040154 - 2**32, ""]))
check("Nope.Nothing", error_of("/vuna", SERVER, "CreateObject", "s", "Nope.Nothing")[1][2], 0x800401F3 - 2**32)
check("typed type mismatch", error_of(marshal.object_path, IFACE, "StringInputFunction", "i", 5)[0],
      "vuna.Automation1.Error.TypeMismatch")
check("GetAll", error_of(marshal.object_path, "org.freedesktop.DBus.Properties", "GetAll", "s", IFACE)[0],
      "org.freedesktop.DBus.Error.NotSupported")

# A client of its own makes 100 objects and leaves: the count comes back to where it was.
# The MarshalTest, the FileWriter and the GraphData live: the count got to 3.
start = 3
while next_line() != f"objects {start}":
    pass
maker = ("import dbus\n"
         "root = dbus.Interface(dbus.SessionBus().get_object('Vuna.Application', '/vuna'), 'vuna.Automation1.Server')\n"
         "for _ in range(100): root.CreateObject('VunaTest.MarshalTest')\n")
subprocess.run([sys.executable, "-c", maker], check=True)
counts = []
while True:
    line = next_line()
    counts.append(int(line.split()[1]))
    if counts[-1] == start:
        break
check("the most objects while the client ran", max(counts), start + 100)

# Release of one path: a later call on it finds no object.
late.Release()
check("a call after Release", error_of(marshal.object_path, IFACE, "IntRetFunction")[0],
      "org.freedesktop.DBus.Error.UnknownObject")

# A script host of one's own: code fed with AddScriptCode, a procedure run through the object
# that GetScript hands out.
host = dbus.Interface(bus.get_object("Vuna.Application", root.CreateObject("Vuna.ScriptHost")),
                      "vuna.Automation1.Dispatch")
host.Invoke("CreateEngine", dbus.Byte(1), [dbus.String("VBScript")])
host.Invoke("AddScriptCode", dbus.Byte(1),
            [dbus.String("Function Twice(x)\r\n  Twice = x * 2\r\nEnd Function\r\n"), dbus.Int32(1)])
script_path = plain(host.Invoke("GetScript", dbus.Byte(1), dbus.Array([], signature="v"))[0])
script = dbus.Interface(bus.get_object("Vuna.Application", script_path), "vuna.Automation1.Dispatch")
check("a procedure of the fed code", plain(script.Invoke("Twice", dbus.Byte(1), [dbus.Int32(21)])[0]), 42)

server.terminate()
check("exit code on SIGTERM", server.wait(timeout=30), 0)
if failures:
    print("FAIL:\n  " + "\n  ".join(failures))
    sys.exit(1)
print("ok")
